# SPDX-License-Identifier: MIT
# idle_click.sh -- with no ball selected, a click on an empty cell changes nothing
source "$(dirname "$0")/lib.bash"

open_game
poll 10 "the first frame" first-frame "$E2E_DIR/start.json"
plan=$(check pick-move - "$E2E_DIR/start.json") || fail "no empty cell found: $plan"
read -r _ EMPTY <<<"$plan"
log "clicking the empty cell $EMPTY"

move_to_cell "$EMPTY"
click 1
park_cursor
parked
stays 1 "the board as before the click, nothing selected" unchanged "$E2E_DIR/start.json"
pass
