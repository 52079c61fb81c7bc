# SPDX-License-Identifier: MIT
# move.sh -- a ball is selected (drawn enlarged) and moved to a free cell next to it; two new balls appear
source "$(dirname "$0")/lib.bash"

open_game
poll 10 "the first frame" first-frame "$E2E_DIR/start.json"
plan=$(check pick-move - "$E2E_DIR/start.json") || fail "no move to make: $plan"
read -r FROM TO <<<"$plan"
make_move "$FROM" "$TO"
pass
