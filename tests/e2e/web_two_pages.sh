# SPDX-License-Identifier: MIT
# web_two_pages.sh -- two pages of the game open at once in one browser: the one opened last
# scores and ends its game; the other, which began when the best was 0, ends its game at 0 after
# it; a third page shows the score as the best, never the 0 written last
source "$(dirname "$0")/web_lib.bash"

play two-pages 1 40
read -r SCORE BEST <"$WEB_OUT/best.txt"
log "one page scored $SCORE, the other ended at 0 after it; the next page's best: $BEST"
pass
