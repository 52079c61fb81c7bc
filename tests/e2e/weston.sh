# SPDX-License-Identifier: MIT
# weston.sh -- the game on SDL's Wayland driver under weston drawing with pixman (no graphics card) at its own 1024 x 640, played by a script: full screen, a move, Alt+Enter to a window and back with the picture where it was; then the player's game over and a clean exit
source "$(dirname "$0")/lib.bash"

REPLAY=$(dirname "$E2E_BIN")/pelloran-replay
# weston's X11 back end hands the game the X pointer's motion as X moves it, with X's own
# acceleration: the mouse comes from a script instead, as --replay plays it in the window.
E2E_SCREEN=1024x640
# Whole factors: the picture and its place as the checks read them most surely.
E2E_SCALE=whole
prepare_work
printf 'seed 11\nmouse 0 0 0 0\n' >"$E2E_DIR/start.txt"
(cd "$E2E_WORK" && "$REPLAY" "$E2E_DIR/start.txt") >"$E2E_DIR/start.out" || fail "pelloran-replay failed"
# One second at rest, a move of a ball to a free cell beside it, the cursor parked, half a
# second at rest; then the script has run out and the game waits at rest for the player, who
# gives nothing but the keys and the buttons. The test follows the game through its status lines.
PYTHONPATH="$E2E_SRC/tests/e2e" python3 - "$E2E_DIR/start.out" "$E2E_DIR/move.txt" <<'PY' || fail "no move to script"
import json, sys
from script_moves import click_cells, first_free_move
src, dst = first_free_move(json.loads(open(sys.argv[1]).readline())["ball"])
lines = ["seed 11"] + ["mouse 0 0 0 0"] * 60
clicks, x, y = click_cells((src, dst), 0, 0)
lines += clicks
lines += ["mouse 300 220 0 0"] + ["mouse 0 0 0 0"] * 30
open(sys.argv[2], "w").write("\n".join(lines) + "\n")
print(f"the script moves the ball at cell {src} to cell {dst}")
PY
(cd "$E2E_WORK" && "$REPLAY" "$E2E_DIR/move.txt") >"$E2E_DIR/move.out" || fail "pelloran-replay failed"

start_xvfb
start_weston
GAME_ENV=("${WAYLAND_GAME_ENV[@]}")
start_game --replay "$E2E_DIR/move.txt" --status "$E2E_STATUS"
wait_status 30 "the scripted move made" state="$E2E_DIR/move.out"
poll 10 "the moved board full screen" state-matches "$E2E_DIR/move.out" >/dev/null
black_around 10 "the full screen around the picture"

log "Alt+Enter: to a window"
xdotool key alt+Return
status_now
wait_status 10 "half a second of frames in the window" "frame>=$((STATUS_FRAME + 30))"
log "Alt+Enter: back to full screen"
xdotool key alt+Return
poll 10 "the same game in full screen again, in its place" state-matches "$E2E_DIR/move.out" >/dev/null
black_around 10 "the full screen around the picture after Alt+Enter"

script_played 10 "$E2E_DIR/move.txt"
end_by_player
[[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr"
pass
