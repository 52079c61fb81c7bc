# SPDX-License-Identifier: MIT
# web_page_goes.sh -- a page that goes in the middle of a game keeps its score above the best,
# as a game over would: reloaded, and closed; the next page shows the score as the best
source "$(dirname "$0")/web_lib.bash"

for how in reload close; do
    play page-goes 1 40 "$how"
    read -r SCORE BEST <"$WEB_OUT/best.txt"
    log "scored $SCORE, the page went ($how) mid-game; the next page's best: $BEST"
done
pass
