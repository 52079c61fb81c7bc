# SPDX-License-Identifier: MIT
# alt_enter.sh -- Alt+Enter switches between full screen and a window at any moment, and the board,
# the selection and the score stay as they were; the game goes on and ends as ever
source "$(dirname "$0")/lib.bash"

open_game
poll 10 "the first frame" first-frame "$E2E_DIR/board.json" >/dev/null
plan=$(check pick-move - "$E2E_DIR/board.json") || fail "no move to make: $plan"
read -r FROM TO <<<"$plan"
select_ball "$FROM" "$E2E_DIR/selected.json" >/dev/null

for turn in "to a window" "back to full screen"; do
    log "Alt+Enter: $turn"
    xdotool key alt+Return
    sleep 0.5
    game_running || fail "the game ended at Alt+Enter ($turn)"
    poll 10 "the same board with cell $FROM selected, $turn" unchanged "$E2E_DIR/selected.json" "$FROM" >/dev/null
    check score-line "$SHOT" 0 0 || fail "the score line after Alt+Enter ($turn)"
done

log "the game goes on: the selected ball moves"
move_to_cell "$TO"
click 1
park_cursor
poll 10 "the ball arrived at cell $TO" after-move "$E2E_DIR/selected.json" "$FROM" "$TO" >/dev/null
end_by_player
pass
