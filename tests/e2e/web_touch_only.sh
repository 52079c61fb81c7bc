# SPDX-License-Identifier: MIT
# web_touch_only.sh -- in the browser on a phone's screen, touch only taps: a finger put on a ball
# and slid off the board, and a pinch, move nothing and cost no turn; the page's "End game" ends
# the game as the right button does, its "Play again" after the banners plays another, and a tap
# after the banners leaves
source "$(dirname "$0")/web_lib.bash"

play touch-only 1 50 5
log "a slide and a pinch moved nothing; End game, Play again and the leaving tap did their part"
pass
