# SPDX-License-Identifier: MIT
# web_notices.sh -- in the browser the notices show as on the desktop, from the same font packed
# with the page: Escape's question and M's word on the sound each over the band below the board,
# each its own, and gone after its time
source "$(dirname "$0")/web_lib.bash"

play notices 1
log "Escape and M each showed their notice below the board, and it went"
pass
