# SPDX-License-Identifier: MIT
# kwin_window.sh -- under KWin at 1366 x 768, in a KDE session: a game started with --window has its title bar's three buttons (minimise, maximise, close) from the start
source "$(dirname "$0")/lib.bash"

E2E_SCALE=whole
E2E_MOUSE=relative
prepare_work
start_kwin 1366x768
# As a Plasma session says to every program in it.
GAME_ENV=("${DESKTOP_GAME_ENV[@]}" XDG_CURRENT_DESKTOP=KDE)

# The reference picture, full screen.
start_game --seed 11
poll 20 "the game full screen with its cursor" cursor-at 0 0
cp "$SHOT" "$E2E_DIR/ref.ppm"
ends_at_escape

start_game --seed 11 --window
window_picture 1
# The buttons are dark signs on the light title bar, at its right end: the columns of the last
# 140 pixels above the picture that hold any dark pixel, in runs, one run a button.
sleep 1
screenshot || fail "no screenshot"
buttons=$(python3 - "$SHOT.screen" "$E2E_PICTURE" <<'PY'
import re
import sys

with open(sys.argv[1], "rb") as f:
    data = f.read()
fields = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
width, height = int(fields.group(1)), int(fields.group(2))
pixels = data[fields.end():]
w, h, x, y = map(int, re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", sys.argv[2]).groups())
def dark(px, py):
    i = 3 * (py * width + px)
    return sum(pixels[i:i + 3]) < 3 * 110
columns = [any(dark(px, py) for py in range(max(y - 30, 0), y - 2)) for px in range(x + w - 140, x + w)]
runs = sum(1 for i, c in enumerate(columns) if c and (i == 0 or not columns[i - 1]))
print(runs)
PY
) || fail "the title bar could not be read"
log "buttons at the right end of the title bar: $buttons"
((buttons == 3)) || fail "the window's title bar shows $buttons buttons, not minimise, maximise and close (see $SHOT.screen)"
ends_at_escape
pass
