# SPDX-License-Identifier: MIT
# game_over.sh -- the right button ends the game: banners at rest, the best score saved, a click closes it
source "$(dirname "$0")/lib.bash"

open_game
poll 10 "the first frame" first-frame
[[ ! -e $E2E_BEST ]] || fail "the best-score file exists before the first game over"
click 3
poll 10 "both banners at rest" banners
sleep 0.3
poll 1 "both banners still at rest" banners
check score-line "$SHOT" 0 0 || fail "the score line behind the banners"
game_running || fail "the game ended without waiting for a click"
[[ -f $E2E_BEST ]] || fail "the best-score file not written before the closing click"

click 1
wait_game_exit 10 || fail "the game did not end within 10 s of the closing click"
[[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS after the closing click, expected 0"
best=$(tr -d ' \t\r\n' <"$E2E_BEST")
[[ $best == 0 ]] || fail "the best-score file holds '$(cat "$E2E_BEST")', expected the best score 0"
pass
