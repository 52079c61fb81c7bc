# refused_move.sh -- a move to a cell the selected ball cannot reach is refused: the ball stays, still selected
#
# A random board seldom holds such a cell, so the test makes one: it moves balls onto both
# neighbours of an empty corner, then asks another ball to go into that corner.
source "$(dirname "$0")/lib.bash"

# select CELL JSON: clicks the ball at CELL and waits until it is drawn enlarged; saves that board.
select_ball() {
    move_to_cell "$1"
    click 1
    park_cursor
    poll 10 "the ball at cell $1 selected" selected "$1" "$2"
}

open_game
poll 10 "the first frame" first-frame "$E2E_DIR/board.json"
for step in 1 2 3 4 5 6; do
    plan=$(check plan-block - "$E2E_DIR/board.json") || fail "no way to shut in a corner: $plan"
    read -r what from to <<<"$plan"
    if [[ $what == refuse ]]; then
        log "corner $to is shut in; asking the ball at cell $from to go there"
        select_ball "$from" "$E2E_DIR/selected.json"
        move_to_cell "$to"
        click 1
        park_cursor
        parked
        stays 1 "the refused move: board unchanged, cell $from still selected" \
            unchanged "$E2E_DIR/selected.json" "$from"
        pass
    fi
    log "step $step: moving the ball at cell $from to cell $to"
    select_ball "$from" "$E2E_DIR/selected.json"
    move_to_cell "$to"
    click 1
    park_cursor
    poll 10 "the ball arrived at cell $to" after-move "$E2E_DIR/selected.json" "$from" "$to" \
        "$E2E_DIR/board.json" >/dev/null
done
fail "no corner could be shut in within six moves"
