# SPDX-License-Identifier: MIT
# quick_closing_click.sh -- in a window under openbox, the closing click as a touchpad's tap or a remote desktop sends it (down and up in one go, no hold) ends the game every time
source "$(dirname "$0")/lib.bash"

ROUNDS=${E2E_CLICK_ROUNDS:-40}

start_xvfb
start_window_manager
prepare_work
for ((round = 1; round <= ROUNDS; round++)); do
    start_game --window --status "$E2E_STATUS"
    wait_status 20 "round $round: the game's first turn" phase=rest 'turn>=1'
    click 3
    wait_status 20 "round $round: the wait for the closing click" phase=click
    xdotool click 1
    wait_game_exit 10 || fail "round $round: the quick closing click was missed"
    [[ $GAME_STATUS == 0 ]] || fail "round $round: exit status $GAME_STATUS, expected 0"
done
log "$ROUNDS quick closing clicks, every one counted"
pass
