# SPDX-License-Identifier: MIT
# play_again.sh -- after the banners Enter starts another game in the same window (a fresh board, the recording ended with the first game), and after the second game's banners the click still leaves with status 0
source "$(dirname "$0")/lib.bash"

RECORDING=$E2E_DIR/game.txt
open_game_recorded() {
    start_xvfb
    start_window_manager
    prepare_work
    show_game --record "$RECORDING"
}
open_game_recorded
poll 10 "the first frame" first-frame "$E2E_DIR/first.json" >/dev/null
click 3
poll 10 "both banners at rest" banners >/dev/null
reads=$(grep -c '^mouse ' "$RECORDING")
xdotool key Return
# The new game's cursor starts at (0, 0), as at any start.
poll 10 "the new game's cursor" cursor-at 0 0 >/dev/null
CURSOR_X=0 CURSOR_Y=0
park_cursor
parked
poll 10 "a new game's first frame" first-frame "$E2E_DIR/second.json" >/dev/null
game_running || fail "Enter after the banners ended the game"
cmp -s "$E2E_DIR/first.json" "$E2E_DIR/second.json" && fail "the second game's board is the first's"
sleep 0.5
(($(grep -c '^mouse ' "$RECORDING") <= reads + 2)) ||
    fail "the recording went on into the second game"
end_by_player
[[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"
pass
