# SPDX-License-Identifier: MIT
# web_first_frame.sh -- in the browser the first frame of a seed is the native game's, pixel for
# pixel: the page's canvas at 640 x 480 against a screenshot of the game of the same seed; and a
# newcomer's, under the greeting, the notice's text from the same font as the desktop's
source "$(dirname "$0")/web_lib.bash"

SEED=7
start_xvfb
prepare_work
start_game --seed "$SEED"
poll 15 "the native first frame, its cursor at the top left" cursor-at 0 0
sleep 1
screenshot || fail "no screenshot of the native game"
cp "$SHOT" "$E2E_DIR/native.ppm"

play first-frame "$SEED"
same_picture "$WEB_OUT/page.ppm" "$E2E_DIR/native.ppm" "the first frame of seed $SEED"

# A newcomer: no settings, the greeting over the band below the board for its first seconds.
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
rm -f "$E2E_SETTINGS"
start_game --seed "$SEED"
poll 15 "the newcomer's first frame, its cursor at the top left" cursor-at 0 0
sleep 1
screenshot || fail "no screenshot of the newcomer's game"
cp "$SHOT" "$E2E_DIR/native-newcomer.ppm"
play first-frame "$SEED" newcomer
# The notice's box is blended over the picture by the desktop's renderer and by the page's own
# code, which round differently by a level or two; its glyphs are the same font's, and any other
# font or hinting moves whole pixels of text by far more.
python3 - "$WEB_OUT/page.ppm" "$E2E_DIR/native-newcomer.ppm" <<'PY' ||
import sys
def read(path):
    fields = open(path, "rb").read().split(maxsplit=4)
    return int(fields[1]), int(fields[2]), fields[4]
(width, height, page), (_, _, native) = read(sys.argv[1]), read(sys.argv[2])
band = 420 * width * 3
if page[:band] != native[:band]:
    sys.exit("above the band below the board the pictures differ")
worst = max(abs(a - b) for a, b in zip(page[band:], native[band:]))
if worst > 2:
    sys.exit(f"under the greeting the pictures differ by up to {worst} levels")
print(f"a newcomer's first frame: the same above the band, the greeting within {worst} levels")
PY
    fail "a newcomer's first frame of seed $SEED: the page's greeting is not the desktop's"
pass
