# SPDX-License-Identifier: MIT
# web_seeds.sh -- the page's ?seed= takes what the desktop's --seed takes (0 to 2^64 - 1, a + allowed);
# a word that is no game number plays a random game and the page says so, and the console never
# shows the desktop's usage text
source "$(dirname "$0")/web_lib.bash"

play seeds
log "whole numbers played their game; abc, 1.5, 0x10, -5, an empty seed and a number past 64 bits a random one, said so"
pass
