# SPDX-License-Identifier: MIT
# whole_session.sh -- a whole scripted session on the window back end with a window manager: a
# script of moves played in the window (--replay), switched to a window by Alt+Enter, resized and
# switched back on the way, to game over and the closing click; then the same script through
# pelloran-replay. Both end as they should and write nothing on stderr that is not the game's own
# (scripts/test-sanitizers runs this with the programs built with AddressSanitizer and UBSan,
# whose reports fail it).
source "$(dirname "$0")/lib.bash"

REPLAY=$(dirname "$E2E_BIN")/pelloran-replay
SCRIPT=$E2E_DIR/session.txt
# Big enough for a window of twice the picture, which the test then makes smaller.
E2E_SCREEN=1600x1000

# No line of a sanitizer's report in the file given (the game's or the replay runner's stderr).
no_report() {
    local report
    report=$(grep -E -m 5 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' "$1") || return 0
    fail "$2 reported: $report"
}

prepare_work
# The script: five moves, each of a ball to a free cell next to it, found by asking
# pelloran-replay for the board the script has made so far; rests long enough for the
# switches and the resize; the right button, then the closing click.
PYTHONPATH="$E2E_SRC/tests/e2e" python3 - "$REPLAY" "$E2E_WORK" "$SCRIPT" <<'PY' || fail "no session to script"
import json, subprocess, sys
from script_moves import click_cells, first_free_move
replay, work, path = sys.argv[1:4]
# Eight seconds at rest first, time enough for the switches and the resize even for a sanitized
# build on a busy machine.
lines = ["seed 11", "hiscore 9"] + ["mouse 0 0 0 0"] * 480
x = y = 0
def board():
    open(path, "w").write("\n".join(lines) + "\n")
    out = subprocess.run([replay, path], cwd=work, capture_output=True, text=True, check=True)
    states = [json.loads(l) for l in out.stdout.splitlines() if l.startswith('{"iteration"')]
    return states[-1]["ball"]
for _ in range(5):
    clicks, x, y = click_cells(first_free_move(board()), x, y, after=["mouse 0 0 0 0"])
    lines += clicks
    lines += ["mouse 0 0 0 0"] * 90
lines += ["mouse 0 0 0 0"] * 300 + ["mouse 0 0 0 1"] + ["mouse 0 0 0 0"] * 30 + ["mouse 0 0 1 0"]
open(path, "w").write("\n".join(lines) + "\n")
PY

log "the script through pelloran-replay"
(cd "$E2E_WORK" && "$REPLAY" "$SCRIPT") >"$E2E_DIR/replay.out" 2>"$E2E_DIR/replay.err" ||
    fail "pelloran-replay failed: $(tail -n 5 "$E2E_DIR/replay.err")"
no_report "$E2E_DIR/replay.err" "pelloran-replay"
[[ ! -s $E2E_DIR/replay.err ]] || fail "pelloran-replay wrote on stderr: $(head -n 5 "$E2E_DIR/replay.err")"
grep -q '^{"end": "game over"' "$E2E_DIR/replay.out" || fail "the replay did not end in game over: $(tail -n 1 "$E2E_DIR/replay.out")"

start_xvfb
start_window_manager
start_game --replay "$SCRIPT"
# The window shows when the display is taken over; no screenshot is needed to see it, which on a
# busy machine could take seconds.
id=""
for ((t = 0; t < 300; t++)); do
    id=$(xdotool search --onlyvisible --name '^Pelloran$' 2>/dev/null | head -n 1)
    [[ -n $id ]] && break
    game_running || fail "the game ended before its window showed (status $GAME_STATUS)"
    sleep 0.1
done
[[ -n $id ]] || fail "the game's window did not show within 30 s"
sleep 0.5
log "Alt+Enter: to a window"
xdotool key alt+Return
sleep 1
log "the window resized to 900 x 700"
xdotool windowsize "$id" 900 700
for ((t = 0; t < 50; t++)); do
    [[ $(game_window_geometry) == 900x700+* ]] && break
    sleep 0.1
done
[[ $(game_window_geometry) == 900x700+* ]] || fail "the window is $(game_window_geometry), not 900 x 700"
sleep 1
log "Alt+Enter: back to full screen"
xdotool key alt+Return
game_running || fail "the game ended on the way (status $GAME_STATUS)"
wait_game_exit 100 || fail "the game did not end within 100 s of the switches"
[[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS at the end of the session, expected 0"
no_report "$E2E_DIR/game.err" "the game"
pass
