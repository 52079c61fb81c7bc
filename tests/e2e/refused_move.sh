# SPDX-License-Identifier: MIT
# refused_move.sh -- a move to a cell the selected ball cannot reach is refused: the ball stays, still selected
source "$(dirname "$0")/lib.bash"

open_game
poll 10 "the first frame" first-frame "$E2E_DIR/board.json"
refuse_a_move "$E2E_DIR/board.json"
pass
