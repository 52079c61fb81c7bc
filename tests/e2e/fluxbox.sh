# SPDX-License-Identifier: MIT
# fluxbox.sh -- under fluxbox at 1920 x 1080: Alt+Enter to a window and back leaves the full-screen window over the whole screen, the picture in its place and nothing of an older frame around it
source "$(dirname "$0")/lib.bash"

E2E_SCREEN=1920x1080
start_xvfb
start_window_manager fluxbox
prepare_work
show_game
poll 10 "the first frame" first-frame "$E2E_DIR/start.json" >/dev/null
check black-around "$SHOT.screen" "$E2E_PICTURE" || fail "around the picture at the start"

for round in 1 2; do
    xdotool key alt+Return
    wait_for_geometry '1280x960+*' || fail "after Alt+Enter the window is $geometry, expected 1280 x 960"
    sleep 0.5
    xdotool key alt+Return
    wait_for_geometry '1920x1080+0+0' || fail "back in full screen (round $round) the window is $geometry"
    poll 10 "the same board in full screen again (round $round)" unchanged "$E2E_DIR/start.json"
    check black-around "$SHOT.screen" "$E2E_PICTURE" ||
        fail "around the picture in full screen again (round $round)"
done

end_by_player
[[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr"
pass
