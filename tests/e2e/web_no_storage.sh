# SPDX-License-Identifier: MIT
# web_no_storage.sh -- a browser with no IndexedDB, and one that refuses it to the page (its site
# data blocked): the game starts and plays a move, and the page says once, in words, that the
# best score will not be kept
source "$(dirname "$0")/web_lib.bash"

for how in missing blocked; do
    play no-storage 1 "$how"
    log "storage $how: the page says \"$(cat "$WEB_OUT/note.txt")\""
done
pass
