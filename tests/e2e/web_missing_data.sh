# SPDX-License-Identifier: MIT
# web_missing_data.sh -- a site without its packed pictures and sounds: the page says in words
# that the file could not be loaded, and the console holds nothing else that is wrong
source "$(dirname "$0")/web_lib.bash"

mkdir -p "$E2E_DIR/site"
cp "$WEB_SITE"/* "$E2E_DIR/site/"
rm "$E2E_DIR/site/pelloran.data"
WEB_SITE=$E2E_DIR/site
play missing-data
said=$(cat "$WEB_OUT/message.txt")
log "the page says: $said"
[[ $said == *"cannot start"*"pelloran.data"*"could not be loaded"* ]] ||
    fail "the page's message: $said"
pass
