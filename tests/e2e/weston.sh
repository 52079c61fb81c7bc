# SPDX-License-Identifier: MIT
# weston.sh -- the game on SDL's Wayland driver under weston drawing with pixman (no graphics card) at its own 1024 x 640, played by a script: full screen, a move, Alt+Enter to a window and back with the picture where it was, the game over and a clean exit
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
# Twelve seconds at rest (time for weston and the game to start on a busy machine), a move of a
# ball to a free cell beside it, the cursor parked; fifteen seconds at rest for the
# switches; the right button; three seconds of banners; the closing click.
python3 - "$E2E_DIR/start.out" "$E2E_DIR/move.txt" "$E2E_DIR/game.txt" <<'PY' || fail "no move to script"
import json, sys
balls = json.loads(open(sys.argv[1]).readline())["ball"]
def free_neighbour(k):
    c, r = k % 9, k // 9
    for n, ok in ((k - 1, c > 0), (k + 1, c < 8), (k - 9, r > 0), (k + 9, r < 8)):
        if ok and balls[n] == 0:
            return n
    return None
src, dst = next((k, free_neighbour(k)) for k in range(81) if 1 <= balls[k] <= 7 and free_neighbour(k) is not None)
lines = ["seed 11"] + ["mouse 0 0 0 0"] * 720
x = y = 0
for k in (src, dst):
    tx, ty = 160 + 40 * (k % 9), 80 + 40 * (k // 9)
    lines += [f"mouse {(tx - x) // 2} {(ty - y) // 2} 0 0", "mouse 0 0 1 0"]
    x, y = tx, ty
lines += ["mouse 300 220 0 0"] + ["mouse 0 0 0 0"] * 30
open(sys.argv[2], "w").write("\n".join(lines) + "\n")
lines += ["mouse 0 0 0 0"] * 900 + ["mouse 0 0 0 1"] + ["mouse 0 0 0 0"] * 180 + ["mouse 0 0 1 0"]
open(sys.argv[3], "w").write("\n".join(lines) + "\n")
print(f"the script moves the ball at cell {src} to cell {dst}")
PY
(cd "$E2E_WORK" && "$REPLAY" "$E2E_DIR/move.txt") >"$E2E_DIR/move.out" || fail "pelloran-replay failed"

start_xvfb
start_weston
GAME_ENV=("${WAYLAND_GAME_ENV[@]}")
start_game --replay "$E2E_DIR/game.txt"
poll 20 "the game full screen with its cursor" cursor-at 0 0
check black-around "$SHOT.screen" "$E2E_PICTURE" || fail "the full screen around the picture"
poll 25 "the scripted move made" state-matches "$E2E_DIR/move.out" >/dev/null

log "Alt+Enter: to a window"
xdotool key alt+Return
sleep 1
game_running || fail "the game ended at Alt+Enter"
log "Alt+Enter: back to full screen"
xdotool key alt+Return
poll 10 "the same game in full screen again, in its place" state-matches "$E2E_DIR/move.out" >/dev/null
check black-around "$SHOT.screen" "$E2E_PICTURE" || fail "the full screen around the picture after Alt+Enter"

poll 25 "both banners at rest" banners
wait_game_exit 15 || fail "the game did not end at the scripted closing click"
[[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS after the closing click, expected 0"
[[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr"
pass
