# SPDX-License-Identifier: MIT
# web_move.sh -- in the browser a move made by pointer clicks (a ball, then a free cell) leaves
# the board the native game's rules give for the same session: the page's picture read cell by
# cell against the last state line of pelloran-replay playing the page's own recording
source "$(dirname "$0")/web_lib.bash"

REPLAY=$(dirname "$E2E_BIN")/pelloran-replay
SEED=1
play moves "$SEED" 50-5,12-2
check board "$WEB_OUT/page.ppm" "$E2E_DIR/board.json" >"$E2E_DIR/board.txt" ||
    fail "the page's board after the moves: $(cat "$E2E_DIR/board.txt")"
"$REPLAY" --data "$E2E_SRC/data" "$WEB_OUT/session.txt" >"$E2E_DIR/states.txt" ||
    fail "pelloran-replay refused the page's recording"
python3 - "$E2E_DIR/board.json" "$E2E_DIR/states.txt" <<'PY' || fail "the page's board is not the native replay's"
import json, sys
cells = json.load(open(sys.argv[1]))["cells"]
states = [json.loads(l) for l in open(sys.argv[2]) if l.startswith('{"iteration"')]
last = states[-1]
shown = [int(c["ball"][1:]) if c["ball"] else 0 for c in cells]
colours = [c["colour"] for c in cells]
if shown != last["ball"] or colours != last["colour"]:
    sys.exit(f"page balls {shown}\nnative     {last['ball']}\npage colours {colours}\nnative       {last['colour']}")
if last["ballCount"] != 3 + 2 * 2:
    sys.exit(f"{last['ballCount']} balls after two moves, expected 7")
print(f"the board after two moves: {last['ballCount']} balls, as the native replay has them")
PY
pass
