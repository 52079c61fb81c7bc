# SPDX-License-Identifier: MIT
# web_firefox.sh -- the page starts in Debian's headless Firefox ESR (puppeteer-core, WebDriver
# BiDi) and plays a move there: the ball clicked onto a free cell is there in the game's status
# lines and in the page's picture, every other ball where it was, and the console stays clean
source "$(dirname "$0")/web_lib.bash"

command -v firefox-esr >/dev/null || fail "Debian's firefox-esr is not installed"
[[ -d ${PELLORAN_NODE_MODULES:-$E2E_SRC/build-web/node/node_modules}/puppeteer-core ]] ||
    fail "puppeteer-core is not installed in build-web/node: scripts/install-deps --test puts it there"

SEED=1
MOVE=50-5
node "$E2E_SRC/tests/web/firefox.mjs" "$WEB_SITE" "$WEB_OUT" "$SEED" "$MOVE" >>"$E2E_DIR/firefox.log" 2>&1 || {
    cat "$E2E_DIR/firefox.log" >&2
    fail "the page in Firefox ESR: seed $SEED, move $MOVE"
}
log "$(tail -n 1 "$E2E_DIR/firefox.log")"
# What Firefox drew is the board the game holds after the move.
check board "$WEB_OUT/page.ppm" "$E2E_DIR/board.json" >"$E2E_DIR/board.txt" ||
    fail "the board in Firefox's picture: $(cat "$E2E_DIR/board.txt")"
python3 - "$E2E_DIR/board.json" "$WEB_OUT/after.json" <<'PY' || fail "Firefox's picture is not the game's board"
import json, sys
cells = json.load(open(sys.argv[1]))["cells"]
status = json.load(open(sys.argv[2]))
shown = [int(c["ball"][1:]) if c["ball"] else 0 for c in cells]
colours = [c["colour"] for c in cells]
if shown != status["ball"] or colours != status["colour"]:
    sys.exit(f"picture balls {shown}\nstatus      {status['ball']}\n"
             f"picture colours {colours}\nstatus          {status['colour']}")
print(f"Firefox's picture shows the game's board: {status['ballCount']} balls")
PY
pass
