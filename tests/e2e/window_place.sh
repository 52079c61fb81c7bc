# SPDX-License-Identifier: MIT
# window_place.sh -- under openbox and fluxbox at 1366 x 768: a window kept in the settings comes back exactly where it was left, its frame where the frame was, at every start and after four Alt+Enter switches
source "$(dirname "$0")/lib.bash"

E2E_SCREEN=1366x768
# Whole factors, so that every pixel of the picture is one the checks can read back.
E2E_SCALE=whole
prepare_work
CONF=$E2E_SETTINGS

# where_left WHAT: the window is at the kept place (inside 640 x 480 at 200,150) and stays there
# once the window manager is done; its frame is where it was the first time.
where_left() {
    wait_for_geometry "640x480+200+150" || fail "$1: the window is $geometry, not 640x480+200+150"
    sleep 1
    wait_for_geometry "640x480+200+150" || fail "$1: the window moved on to $geometry"
    local frame
    frame=$(game_window_frame) || fail "$1: no frame around the window"
    [[ -z $FRAME || $frame == "$FRAME" ]] || fail "$1: the frame is $frame, it was $FRAME"
    FRAME=$frame
    log "$1: inside $geometry, frame $frame"
}

for wm in openbox fluxbox; do
    start_xvfb
    start_window_manager "$wm"
    FRAME=""
    mkdir -p "$(dirname "$CONF")"
    printf 'screen=window\nwindow=640x480\nplace=200,150\n' >"$CONF"
    for run in 1 2; do
        start_game
        where_left "$wm, start $run"
        picture_in 200 150 640 480
        poll 15 "the game's window with its cursor" cursor-at 0 0 >/dev/null
        if ((run == 1)); then
            for round in 1 2; do
                xdotool key alt+Return
                wait_for_geometry "1366x768+0+0" || fail "$wm: Alt+Enter $round gave $geometry, not full screen"
                picture_in 0 0 1366 768
                poll 10 "$wm: the game's picture in full screen ($round)" cursor-at 0 0 >/dev/null
                xdotool key alt+Return
                where_left "$wm, back from full screen ($round)"
                picture_in 200 150 640 480
                poll 10 "$wm: the game's picture in the window again ($round)" cursor-at 0 0 >/dev/null
            done
        fi
        ended "$wm, run $run"
        [[ ! -s $E2E_DIR/game.err ]] || fail "$wm, run $run wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"
        grep -qx 'place=200,150' "$CONF" || fail "$wm: the settings no longer hold the place: $(cat "$CONF")"
    done
    stop_all
done
pass
