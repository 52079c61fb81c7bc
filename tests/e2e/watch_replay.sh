# SPDX-License-Identifier: MIT
# watch_replay.sh -- --replay plays a script in the window at game speed with the player's mouse
# ignored, shows the script's best score without touching the file, then hands over the mouse
source "$(dirname "$0")/lib.bash"

REPLAY=$(dirname "$E2E_BIN")/pelloran-replay
SCRIPT=$E2E_DIR/watch.txt

prepare_work
printf '55\n' >"$E2E_WORK/hdat.dat"
# The script: twelve seconds at rest (time enough for the first screenshots to find the cursor
# there, even on a machine busy with other tests), a move of a ball to a free cell next to it, the cursor parked in the corner, two
# seconds at rest.
printf 'seed 11\nmouse 0 0 0 0\n' >"$E2E_DIR/start.txt"
(cd "$E2E_WORK" && "$REPLAY" "$E2E_DIR/start.txt") >"$E2E_DIR/start.out" || fail "pelloran-replay failed"
PYTHONPATH="$E2E_SRC/tests/e2e" python3 - "$E2E_DIR/start.out" "$SCRIPT" <<'PY' || fail "no move to script"
import json, sys
from script_moves import click_cells, first_free_move
state = json.loads(open(sys.argv[1]).readline())
src, dst = first_free_move(state["ball"])
lines = ["seed 11", "hiscore 9"] + ["mouse 0 0 0 0"] * 720  # twelve seconds at rest
clicks, x, y = click_cells((src, dst), 0, 0)
lines += clicks
lines += ["mouse 300 220 0 0"] + ["mouse 0 0 0 0"] * 120  # parked clear of the board
open(sys.argv[2], "w").write("\n".join(lines) + "\n")
print(f"the script moves the ball at cell {src} to cell {dst}")
PY
(cd "$E2E_WORK" && "$REPLAY" "$SCRIPT") >"$E2E_DIR/replay.out" || fail "pelloran-replay failed"
read -r END_X END_Y < <(grep '^{"iteration"' "$E2E_DIR/replay.out" | tail -n 1 |
    sed 's/.*"cursor": \[\([0-9]*\), \([0-9]*\)\].*/\1 \2/')

start_xvfb
start_game --replay "$SCRIPT"
poll 20 "the game's window with its cursor" cursor-at 0 0
log "the player's mouse moves and presses the right button while the script plays"
xdotool mousemove_relative -- 100 100
click 3
poll 25 "the script's last state on the screen" state-matches "$E2E_DIR/replay.out" >/dev/null
poll 10 "the cursor where the script left it" cursor-at "$END_X" "$END_Y"
game_running || fail "the player's right button was heard during the replay"

# The player's motion is dropped until the script has run out; then one motion moves the cursor.
log "waiting for the mouse to take over"
deadline=$((SECONDS + 15))
while true; do
    xdotool mousemove_relative -- -50 -50
    sleep 0.3
    screenshot || fail "no screenshot"
    check cursor-at "$SHOT" 500 340 >/dev/null && break
    out=$(check cursor-at "$SHOT" "$END_X" "$END_Y") || fail "the cursor went elsewhere: $out"
    ((SECONDS < deadline)) || fail "the mouse did not take over within 15 s"
done
log "the mouse took over"
CURSOR_X=500 CURSOR_Y=340
park_cursor
parked
check score-line "$SHOT" - 9 || fail "the best score shown is not the script's 9"
end_by_player
[[ $(cat "$E2E_WORK/hdat.dat") == 55 ]] || fail "the replay changed the best-score file: $(cat "$E2E_WORK/hdat.dat")"
pass
