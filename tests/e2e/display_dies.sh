# SPDX-License-Identifier: MIT
# display_dies.sh -- the X server killed under the game, mid-game and during the banners after the player ended it: the best score kept, one line of the game's own on stderr and none of Xlib's, status 1
source "$(dirname "$0")/lib.bash"

# Kills the X server (the window manager, if any, goes with it) and waits for the game's end.
kill_display() {
    local display=$DISPLAY
    kill "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
    wait_game_exit 20 || fail "$1: the game still runs 20 s after its display went away"
    [[ $GAME_STATUS == 1 ]] || fail "$1: exit status $GAME_STATUS, expected 1"
    [[ $(cat "$E2E_DIR/game.err") == "pelloran: lost the connection to the display $display; the game ends" ]] ||
        fail "$1: stderr is not the game's one line: $(cat "$E2E_DIR/game.err")"
    # The stored best score, written again in the game's own form: the game over's write ran.
    [[ $(od -An -c "$BEST" | tr -d ' ') == '7\n' ]] || fail "$1: the best-score file holds '$(od -An -c "$BEST")'"
}

prepare_work
BEST=$E2E_BEST
for moment in "mid-game" "during the banners"; do
    log "$moment"
    start_xvfb
    printf ' 7 \r\n' >"$BEST"
    show_game
    if [[ $moment == "during the banners" ]]; then
        click 3
        poll 10 "both banners at rest" banners >/dev/null
        # The game over has written the best score: only the display's end can write it again.
        printf ' 7 \r\n' >"$BEST"
    fi
    kill_display "$moment"
done
pass
