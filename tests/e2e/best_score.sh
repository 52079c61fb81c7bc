# SPDX-License-Identifier: MIT
# best_score.sh -- a stored best score is shown at the next start, and a lower score leaves it stored
source "$(dirname "$0")/lib.bash"

start_xvfb
prepare_work
printf '1234\n' >"$E2E_WORK/hdat.dat"
start_game
poll 15 "the game's window with its cursor" cursor-at 0 0
park_cursor
poll 10 "the best score 1234 and the score 0" score-line 0 1234

click 3
poll 10 "both banners at rest" banners
check score-line "$SHOT" 0 1234 || fail "the score line behind the banners"
click 1
wait_game_exit 10 || fail "the game did not end within 10 s of the closing click"
[[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS after the closing click, expected 0"
best=$(tr -d ' \t\r\n' <"$E2E_WORK/hdat.dat")
[[ $best == 1234 ]] || fail "hdat.dat holds '$(cat "$E2E_WORK/hdat.dat")', expected the kept best score 1234"
pass
