# SPDX-License-Identifier: MIT
# player_exits.sh -- game after game ended by the player under openbox (the right button and the closing click, every third one after Alt+Enter to a window, a resize and back), each ending with status 0 and nothing on stderr; E2E_GAMES says how many (24 unless told, more in make soak). The game's status lines say when it is ready for each step, so that a busy machine only makes the games slower
source "$(dirname "$0")/lib.bash"

GAMES=${E2E_GAMES:-24}
E2E_SCREEN=1280x1024
start_xvfb
start_window_manager
prepare_work
for ((game = 1; game <= GAMES; game++)); do
    rm -f "$E2E_BEST"
    picture_in 0 0 1280 1024
    log "game $game"
    show_game --status "$E2E_STATUS"
    if ((game % 3 == 0)); then
        log "game $game: Alt+Enter, a resize, Alt+Enter"
        xdotool key alt+Return
        wait_for_geometry '1280x960+*' || true
        id=$(xdotool search --name '^Pelloran$' | head -n 1)
        [[ -n $id ]] && xdotool windowsize "$id" 900 700
        wait_for_geometry '900x700+*' || true
        xdotool key alt+Return
        wait_for_geometry '1280x1024+0+0' || true
        park_cursor
    fi
    end_by_player >/dev/null
    [[ ! -s $E2E_DIR/game.err ]] || fail "game $game wrote on stderr"
    [[ -f $E2E_BEST ]] || fail "game $game: no best score saved"
done
log "$GAMES games, every one ended with status 0 and a clean stderr"
pass
