# SPDX-License-Identifier: MIT
# web_best_score.sh -- a whole game in the browser: moves by pointer clicks, each chosen from the
# game's status lines, until a score; a rest, in which the silent sound output rests too; the
# right button, whose sound reaches the page's output below full scale; the banners, the closing
# click, the page's word that the game is over; the page loaded again shows that score as the best, from the
# browser's storage. No error or warning in the console meanwhile but the browser's notice that
# SDL's audio output is deprecated.
source "$(dirname "$0")/web_lib.bash"

play whole-game 1 40
SCORE=$(cat "$WEB_OUT/score.txt")
log "scored $SCORE; the game over's sound peaked at $(cat "$WEB_OUT/sound.txt") of full scale"
check score-line "$WEB_OUT/page.ppm" 0 "$SCORE" >"$E2E_DIR/score.txt" ||
    fail "after the reload: $(cat "$E2E_DIR/score.txt")"
log "the console: $(sort "$WEB_OUT/console.txt" | uniq -c | tr -s ' \n' ' ')"
pass
