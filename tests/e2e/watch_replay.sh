# SPDX-License-Identifier: MIT
# watch_replay.sh -- --replay plays a script in the window at game speed with the player's mouse
# ignored, shows the script's best score without touching the file, then hands over the mouse
source "$(dirname "$0")/lib.bash"

REPLAY=$(dirname "$E2E_BIN")/pelloran-replay
SCRIPT=$E2E_DIR/watch.txt

prepare_work
printf '55\n' >"$E2E_BEST"
# The script: three seconds at rest (while the player's mouse is tried on it), a move of a ball
# to a free cell next to it, the cursor parked in the corner, half a second at rest. The test
# follows the game through its status lines, so that a slow machine only makes it slower.
printf 'seed 11\nmouse 0 0 0 0\n' >"$E2E_DIR/start.txt"
(cd "$E2E_WORK" && "$REPLAY" "$E2E_DIR/start.txt") >"$E2E_DIR/start.out" || fail "pelloran-replay failed"
PYTHONPATH="$E2E_SRC/tests/e2e" python3 - "$E2E_DIR/start.out" "$SCRIPT" <<'PY' || fail "no move to script"
import json, sys
from script_moves import click_cells, first_free_move
state = json.loads(open(sys.argv[1]).readline())
src, dst = first_free_move(state["ball"])
lines = ["seed 11", "hiscore 9"] + ["mouse 0 0 0 0"] * 180  # three seconds at rest
clicks, x, y = click_cells((src, dst), 0, 0)
lines += clicks
lines += ["mouse 300 220 0 0"] + ["mouse 0 0 0 0"] * 30  # parked clear of the board
open(sys.argv[2], "w").write("\n".join(lines) + "\n")
print(f"the script moves the ball at cell {src} to cell {dst}")
PY
(cd "$E2E_WORK" && "$REPLAY" "$SCRIPT") >"$E2E_DIR/replay.out" || fail "pelloran-replay failed"
read -r END_X END_Y < <(grep '^{"iteration"' "$E2E_DIR/replay.out" | tail -n 1 |
    sed 's/.*"cursor": \[\([0-9]*\), \([0-9]*\)\].*/\1 \2/')

start_xvfb
start_game --replay "$SCRIPT" --status "$E2E_STATUS"
wait_status 20 "the script's first turn" phase=rest 'turn>=1' cursor=0,0
log "the player's mouse moves and presses the right button while the script plays"
xdotool mousemove_relative -- 100 100
click 3
# Two frames later the game has taken the player's events in: the script still at rest.
status_now
wait_status 10 "two frames after the player's button" "frame>=$((STATUS_FRAME + 2))"
status_has phase=rest cursor=0,0 ||
    fail "the script had gone on before the player's button was in (frame $STATUS_FRAME)"
script_played 30 "$SCRIPT"
status_has state="$E2E_DIR/replay.out" ||
    fail "the game is not where pelloran-replay left the script: $(status_has state="$E2E_DIR/replay.out" 2>&1)"
status_has phase=rest || fail "the player's right button was heard during the replay"
poll 10 "the script's last state on the screen" state-matches "$E2E_DIR/replay.out" >/dev/null
poll 10 "the cursor where the script left it" cursor-at "$END_X" "$END_Y"

# The player's motion was dropped while the script played; now one motion moves the cursor.
xdotool mousemove_relative -- -50 -50
wait_status 10 "the player's motion heard" cursor=500,340
log "the mouse took over"
CURSOR_X=500 CURSOR_Y=340
park_cursor
wait_status 10 "the cursor parked" cursor=600,440
poll 10 "the best score shown is the script's 9" score-line - 9
end_by_player
[[ $(cat "$E2E_BEST") == 55 ]] || fail "the replay changed the best-score file: $(cat "$E2E_BEST")"
pass
