# SPDX-License-Identifier: MIT
# web_first_frame.sh -- in the browser the first frame of a seed is the native game's, pixel for
# pixel: the page's canvas at 640 x 480 against a screenshot of the game of the same seed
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
pass
