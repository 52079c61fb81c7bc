# SPDX-License-Identifier: MIT
# window_manager.sh -- under openbox at 1920 x 1080: full screen, Alt+Enter to a window and back with the board kept, Escape asks and a second Escape ends
source "$(dirname "$0")/lib.bash"

E2E_SCREEN=1920x1080
# Whole factors, so that every pixel of the picture is one the checks can read back.
E2E_SCALE=whole
start_xvfb
start_window_manager
prepare_work
show_game
geometry=$(game_window_geometry) || fail "no game window"
[[ $geometry == "1920x1080+0+0" ]] || fail "the full-screen window is $geometry"
poll 10 "the first frame" first-frame "$E2E_DIR/start.json"

# A window twice the picture's size, the largest whole factor that fits the desktop.
xdotool key alt+Return
wait_for_geometry '1280x960+*' || fail "after Alt+Enter the window is $geometry, expected 1280 x 960"
# The window manager may still be placing it.
sleep 0.5
geometry=$(game_window_geometry)
log "windowed at $geometry"
[[ $geometry =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]
picture_in "${BASH_REMATCH[3]}" "${BASH_REMATCH[4]}" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
poll 10 "the same board in the window" unchanged "$E2E_DIR/start.json"

xdotool key alt+Return
wait_for_geometry '1920x1080+0+0' || fail "after the second Alt+Enter the window is $geometry"
picture_in 0 0 1920 1080
poll 10 "the same board in full screen again" unchanged "$E2E_DIR/start.json"
game_running || fail "the game ended on Alt+Enter"

# Escape once only asks; twice within two seconds it is the window's close button: game over,
# the best score saved, the game ends.
xdotool key Escape
sleep 1
game_running || fail "one Escape ended the game"
xdotool key Escape
wait_game_exit 10 || fail "the game did not end within 10 s of Escape"
[[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS after Escape, expected 0"
[[ -f $E2E_BEST ]] || fail "no best score saved after Escape"
pass
