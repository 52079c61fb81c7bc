# SPDX-License-Identifier: MIT
# whole_session.sh -- a whole session on the window back end with a window manager: a script of
# moves played in the window (--replay), switched to a window by Alt+Enter, resized and switched
# back on the way, to the script's last state and the player's game over and closing click; the
# same script with that ending through pelloran-replay. Both end as they should and write
# nothing on stderr that is not the game's own (scripts/test-sanitizers runs this with the
# programs built with AddressSanitizer and UBSan, whose reports fail it).
source "$(dirname "$0")/lib.bash"

REPLAY=$(dirname "$E2E_BIN")/pelloran-replay
SCRIPT=$E2E_DIR/session.txt
MOVES=$E2E_DIR/moves.txt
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
# pelloran-replay for the board the script has made so far. The game plays it and then waits at
# rest for the player, the switches done meanwhile; pelloran-replay plays it with the right
# button and the closing click after it.
PYTHONPATH="$E2E_SRC/tests/e2e" python3 - "$REPLAY" "$E2E_WORK" "$SCRIPT" "$MOVES" <<'PY' || fail "no session to script"
import json, subprocess, sys
from script_moves import click_cells, first_free_move
replay, work, path, moves = sys.argv[1:5]
lines = ["seed 11", "hiscore 9"] + ["mouse 0 0 0 0"] * 60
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
open(moves, "w").write("\n".join(lines) + "\n")
lines += ["mouse 0 0 0 1"] + ["mouse 0 0 0 0"] * 30 + ["mouse 0 0 1 0"]
open(path, "w").write("\n".join(lines) + "\n")
PY
(cd "$E2E_WORK" && "$REPLAY" "$MOVES") >"$E2E_DIR/moves.out" 2>/dev/null

log "the script through pelloran-replay"
(cd "$E2E_WORK" && "$REPLAY" "$SCRIPT") >"$E2E_DIR/replay.out" 2>"$E2E_DIR/replay.err" ||
    fail "pelloran-replay failed: $(tail -n 5 "$E2E_DIR/replay.err")"
no_report "$E2E_DIR/replay.err" "pelloran-replay"
[[ ! -s $E2E_DIR/replay.err ]] || fail "pelloran-replay wrote on stderr: $(head -n 5 "$E2E_DIR/replay.err")"
grep -q '^{"end": "game over"' "$E2E_DIR/replay.out" || fail "the replay did not end in game over: $(tail -n 1 "$E2E_DIR/replay.out")"

start_xvfb
start_window_manager
start_game --replay "$MOVES" --status "$E2E_STATUS"
# The window shows when the display is taken over, before the first frame.
wait_status 60 "the game's first frame" 'frame>=1'
id=$(xdotool search --onlyvisible --name '^Pelloran$' 2>/dev/null | head -n 1)
[[ -n $id ]] || fail "the game's window does not show"
log "Alt+Enter: to a window"
xdotool key alt+Return
wait_for_geometry '1280x960+*' || fail "the window is $geometry, not 1280 x 960"
log "the window resized to 900 x 700"
xdotool windowsize "$id" 900 700
wait_for_geometry '900x700+*' || fail "the window is $geometry, not 900 x 700"
status_now
wait_status 10 "a few frames in the smaller window" "frame>=$((STATUS_FRAME + 10))"
log "Alt+Enter: back to full screen"
xdotool key alt+Return
wait_for_geometry '1600x1000+0+0' || fail "the game is $geometry, not full screen again"
status_now
log "the switches done in frame $STATUS_FRAME"
script_played 100 "$MOVES"
status_has state="$E2E_DIR/moves.out" || fail "the game is not where pelloran-replay left the script"
end_by_player
no_report "$E2E_DIR/game.err" "the game"
pass
