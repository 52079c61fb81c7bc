# SPDX-License-Identifier: MIT
# keys.sh -- a whole move by the keys alone (arrows from cell to cell, Enter), recorded and replayed to the same board; F11 to a window and back; N ends the game, the banners come, F3 (bound to play again by the settings file) plays again; Escape once asks, twice ends
source "$(dirname "$0")/lib.bash"

REPLAY=$(dirname "$E2E_BIN")/pelloran-replay
RECORDING=$E2E_DIR/game.txt
E2E_SCREEN=1280x960
start_xvfb
start_window_manager
prepare_work
# The settings file binds F3 as well as N to the new game.
echo "key.newgame=N, F3" >>"$E2E_CONFIG/pelloran/pelloran.conf"
start_game --record "$RECORDING" --status "$E2E_STATUS"
poll 15 "the game's window with its cursor" cursor-at 0 0 >/dev/null
# The board is read with the cursor off it; from there on the keys alone play.
park_cursor
parked
poll 10 "the first frame" first-frame "$E2E_DIR/start.json" >/dev/null
plan=$(check pick-move - "$E2E_DIR/start.json") || fail "no move to make: $plan"
read -r FROM TO <<<"$plan"

# press KEY...: one key at a time, each read by the game before the next.
press() {
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.1
    done
}

# to_cell FROM-CELL TO-CELL: the arrows from one cell's centre to another's.
to_cell() {
    local dx=$(($2 % 9 - $1 % 9)) dy=$(($2 / 9 - $1 / 9)) i
    for ((i = 0; i < dx; i++)); do press Right; done
    for ((i = 0; i > dx; i--)); do press Left; done
    for ((i = 0; i < dy; i++)); do press Down; done
    for ((i = 0; i > dy; i--)); do press Up; done
}

log "the first arrow goes to the middle cell, then to cell $FROM, Enter, to cell $TO, Enter"
press Up
to_cell 40 "$FROM"
press Return
sleep 0.3
to_cell "$FROM" "$TO"
press KP_Enter
# The ball rolls to its cell, and the board is at rest again before the next keys.
wait_status 20 "the ball rolling after Enter" phase=rolling
wait_status 20 "the board at rest after the move" phase=rest

log "F11 to a window and back"
press F11
wait_for_geometry "640x480+*" || fail "F11 gave $geometry, not a window"
press F11
wait_for_geometry "1280x960+0+0" || fail "F11 again gave $geometry, not full screen"

log "N ends the game as the right button does; after the banners F3, bound to it, plays again"
press n
poll 10 "both banners at rest after N" banners >/dev/null
sleep 0.5
game_running || fail "N at the banners' moment left the game"
press F3
# A new game's cursor starts at (0, 0), as at any start.
poll 10 "the new game's cursor after F3" cursor-at 0 0 >/dev/null
game_running || fail "F3 after the banners ended the game"

log "Escape once asks, twice ends"
press Escape
sleep 1
game_running || fail "one Escape ended the game"
press Escape
wait_game_exit 10 || fail "the game did not end within 10 s of Escape twice"
[[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS, expected 0"
[[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"

(cd "$E2E_DIR" && "$REPLAY" --data "$E2E_WORK" "$RECORDING") >"$E2E_DIR/replay.out" 2>&1 ||
    fail "pelloran-replay failed: $(tail -n 3 "$E2E_DIR/replay.out")"
python3 - "$E2E_DIR/replay.out" "$FROM" "$TO" <<'PY' || fail "the replayed board does not show the move $FROM -> $TO"
import json, sys
states = [json.loads(line) for line in open(sys.argv[1]) if line.startswith('{"iteration"')]
start, end = states[0]["ball"], states[-1]["ball"]
src, dst = int(sys.argv[2]), int(sys.argv[3])
print("cell %d: %d -> %d, cell %d: %d -> %d" % (src, start[src], end[src], dst, start[dst], end[dst]))
# A wildcard (8..15) flickers through its frames, so any wildcard value is the same ball.
same = lambda a, b: a == b or (a >= 8 and b >= 8)
sys.exit(0 if start[src] and not end[src] and same(end[dst], start[src]) else 1)
PY
pass
