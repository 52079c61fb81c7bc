# SPDX-License-Identifier: MIT
# wayland_desktops.sh -- the game on the Wayland desktops players run, each headless without a graphics card and as an unprivileged user: sway (E2E_DESKTOP=sway, the default; outputs of 1920 x 1080 and 1366 x 768, on SDL's Wayland driver or through XWayland with E2E_SWAY_VIA=xwayland), KWin (kwin) and GNOME Shell (gnome) at 1920 x 1080: full screen over the whole output, Alt+Enter to a window of the largest whole factor that fits, in the middle of the output, and back to full screen with the picture whole in both; a game started with --window the same; both end cleanly at Escape twice (stopped by the test on GNOME)
source "$(dirname "$0")/lib.bash"

DESKTOP_NAME=${E2E_DESKTOP:-sway}
VIA=${E2E_SWAY_VIA:-wayland}
# Whole factors: the picture and its place as the checks read them most surely.
E2E_SCALE=whole
# The desktop's own pointer (KWin's and GNOME's stand in the middle of the screen) would move the
# game's arrow onto the board: the mouse's relative motion, which none of them makes, moves it.
E2E_MOUSE=relative

# Per desktop: its output sizes.
case $DESKTOP_NAME in
    sway) SIZES=(1920x1080 1366x768) ;;
    kwin | gnome) SIZES=(1920x1080) ;;
    *) fail "no desktop $DESKTOP_NAME" ;;
esac

# game_ends: Escape twice ends the game cleanly; GNOME Shell hands the Escape of mutter's remote
# desktop to no window, so there the test stops the game itself, its stderr still clean.
game_ends() {
    if [[ $DESKTOP_NAME != gnome ]]; then
        ends_at_escape
        return
    fi
    kill "$GAME_PID"
    wait_game_exit 10 || fail "the game did not stop"
    [[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"
}

prepare_work
for size in "${SIZES[@]}"; do
    "start_$DESKTOP_NAME" "$size"
    GAME_ENV=("${DESKTOP_GAME_ENV[@]}")
    [[ $VIA == xwayland ]] && GAME_ENV=("${SWAY_X11_GAME_ENV[@]}") SWAY_X11_KEYS=1
    w=${size%x*} h=${size#*x}
    # The largest whole factor that fits the output with room for a title bar.
    k=$((w / 640 < (h - 64) / 480 ? w / 640 : (h - 64) / 480))
    picture_in 0 0 "$w" "$h"
    FULL=$E2E_PICTURE

    log "$DESKTOP_NAME $size through $VIA: full screen, Alt+Enter to a window and back"
    start_game --seed 11
    poll 20 "the game full screen with its cursor" cursor-at 0 0
    full_screen
    poll 10 "the first board" board "$E2E_DIR/start.json" >/dev/null
    cp "$SHOT" "$E2E_DIR/ref.ppm"
    desktop_key alt+Return
    window_picture "$k"
    poll 10 "the same board in the window" unchanged "$E2E_DIR/start.json" >/dev/null
    desktop_key alt+Return
    full_screen
    poll 10 "the same board full screen again, in its place" unchanged "$E2E_DIR/start.json" >/dev/null
    game_ends

    log "$DESKTOP_NAME $size through $VIA: a game started in a window"
    start_game --seed 11 --window
    window_picture "$k"
    poll 10 "the first board in the window" unchanged "$E2E_DIR/start.json" >/dev/null
    game_ends
    stop_all
done
pass
