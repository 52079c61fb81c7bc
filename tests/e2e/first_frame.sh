# SPDX-License-Identifier: MIT
# first_frame.sh -- the first frame: the score line, a marker on every cell and three balls
source "$(dirname "$0")/lib.bash"

open_game
poll 10 "the first frame" first-frame
pass
