# move.sh -- a ball is selected (drawn enlarged) and moved to a free cell next to it; two new balls appear
source "$(dirname "$0")/lib.bash"

open_game
poll 10 "the first frame" first-frame "$E2E_DIR/start.json"
plan=$(check pick-move - "$E2E_DIR/start.json") || fail "no move to make: $plan"
read -r FROM TO <<<"$plan"
log "moving the ball at cell $FROM to cell $TO"

move_to_cell "$FROM"
click 1
park_cursor
poll 10 "the ball at cell $FROM selected" selected "$FROM" "$E2E_DIR/selected.json"

move_to_cell "$TO"
click 1
park_cursor
poll 10 "the ball arrived at cell $TO" after-move "$E2E_DIR/selected.json" "$FROM" "$TO"
pass
