# SPDX-License-Identifier: MIT
# best_score.sh -- a stored best score is shown at the next start, and a lower score leaves it stored,
# also one that another game of the player's stored while this one played
source "$(dirname "$0")/lib.bash"

start_xvfb
prepare_work
printf '1234\n' >"$E2E_BEST"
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
best=$(tr -d ' \t\r\n' <"$E2E_BEST")
[[ $best == 1234 ]] || fail "the best-score file holds '$(cat "$E2E_BEST")', expected the kept best score 1234"

log "another game ends with 2000 while this one plays on the 1234 it read: its game over keeps 2000"
start_game
poll 15 "the game's window with its cursor" cursor-at 0 0
park_cursor
poll 10 "the best score 1234 and the score 0" score-line 0 1234
# As the other game's game over stores it: a new file renamed over the old one.
printf '2000\n' >"$E2E_WORK/other-game.tmp"
mv "$E2E_WORK/other-game.tmp" "$E2E_BEST"
click 3
poll 10 "both banners at rest" banners
click 1
wait_game_exit 10 || fail "the second game did not end within 10 s of the closing click"
[[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS after the second game's closing click, expected 0"
best=$(tr -d ' \t\r\n' <"$E2E_BEST")
[[ $best == 2000 ]] || fail "the best-score file holds '$(cat "$E2E_BEST")', expected the other game's 2000"
[[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"
pass
