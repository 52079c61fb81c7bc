# SPDX-License-Identifier: MIT
# web_offline.sh -- after one visit the page's service worker holds the whole site: with the
# server gone the page reloads and plays a move; a new version of the site is taken whole at the
# next visit, none of the old version's files with it
source "$(dirname "$0")/web_lib.bash"

play offline
log "reloaded and played with no server; the next version taken whole at the next visit"
pass
