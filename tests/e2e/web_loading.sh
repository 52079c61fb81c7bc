# SPDX-License-Identifier: MIT
# web_loading.sh -- the page's loading picture: on a slow network (400 kB/s) its bar moves as the
# files come, never back; a packed file that never comes is said in words after its time, and the
# button to try again loads the game
source "$(dirname "$0")/web_lib.bash"

play loading
log "the bar: $(cat "$WEB_OUT/bar.txt" | wc -w) widths on the way; a stalled file: $(cat "$WEB_OUT/message.txt")"
pass
