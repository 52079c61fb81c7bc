# SPDX-License-Identifier: MIT
# web_controls.sh -- the page's buttons never cover the picture while a game is played, at 4:3
# sizes with no margin beside the picture (640 x 480, 800 x 600, 1024 x 768) and at a wide one;
# where they show over the picture, they keep off the scores and the board
source "$(dirname "$0")/web_lib.bash"

play controls 640x480 800x600 1024x768 1366x768
log "no button over the picture during a move at 640x480, 800x600, 1024x768 and 1366x768"
pass
