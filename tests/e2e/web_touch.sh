# SPDX-License-Identifier: MIT
# web_touch.sh -- in the browser on a phone's screen (390 x 844, touch, three pixels to the point)
# a tap on a ball and a tap on a free cell move the ball there, as two clicks do
source "$(dirname "$0")/web_lib.bash"

play touch 1 50-5
log "the ball at cell 50 went to cell 5 by two taps"
pass
