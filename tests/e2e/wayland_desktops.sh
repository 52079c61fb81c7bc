# SPDX-License-Identifier: MIT
# wayland_desktops.sh -- the game on the Wayland desktops players run, each headless without a graphics card and as an unprivileged user: sway (E2E_DESKTOP=sway, the default; outputs of 1920 x 1080 and 1366 x 768, on SDL's Wayland driver or through XWayland with E2E_SWAY_VIA=xwayland), KWin (kwin) and GNOME Shell (gnome) at 1920 x 1080: full screen over the whole output, Alt+Enter to a window of the largest whole factor that fits, in the middle of the output, and back to full screen with the picture whole in both; a game started with --window the same; both end cleanly at Escape twice (stopped by the test on GNOME); with the desktop's own pointer (a device of the test's own, moved to absolute places) the arrow is under it from the first frame on sway and wherever the pointer moves, nothing holds the pointer in the window after Alt+Enter or F11 (KWin and GNOME locked it once), and on sway the arrow stays under a still pointer across the switches; on an output of 2560 x 1440 pixels scaled twice (sway, KWin, GNOME) the picture is as sharp as on an unscaled one, enlarged three times in the output's own pixels, and a click on a ball selects it through the scale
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
    sway) SIZES=(${E2E_SIZES:-1920x1080 1366x768}) ;;
    # Not 1366 x 768 on GNOME: mutter puts a new window's frame at x = (work area's width mod
    # (frame's width + 1)) / 2 and y = top + (work area's height mod (frame's height + 1)) / 3,
    # 42, 109 for the 640 x 504 frame there, unless the player's center-new-windows setting is
    # on; a Wayland window has no say in its place.
    kwin | gnome) SIZES=(${E2E_SIZES:-1920x1080}) ;;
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

# pointer_on X Y [click]: the desktop's pointer onto the screen's pixel that shows the picture's
# pixel (X, Y) ($E2E_PICTURE says where the picture is), then a click there when asked.
pointer_on() {
    [[ $E2E_PICTURE =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no picture place: $E2E_PICTURE"
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} px=${BASH_REMATCH[3]} py=${BASH_REMATCH[4]}
    POINTER_X=$((px + ($1 * w + 639) / 640)) POINTER_Y=$((py + ($2 * h + 479) / 480))
    desktop_point "$POINTER_X" "$POINTER_Y" ${3:-}
}

# arrow_under_pointer WHAT: waits for the game's arrow where the pointer, left at the screen's
# pixel (POINTER_X, POINTER_Y), falls on the picture now in $E2E_PICTURE (the arrow steps two
# pixels at a time: onto the even place at or before it).
arrow_under_pointer() {
    [[ $E2E_PICTURE =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no picture place: $E2E_PICTURE"
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} px=${BASH_REMATCH[3]} py=${BASH_REMATCH[4]} x y
    x=$(((POINTER_X - px) * 640 / w)) y=$(((POINTER_Y - py) * 480 / h))
    ((x > 600)) && x=600
    ((y > 440)) && y=440
    poll 10 "$1: the arrow under the pointer at ($x, $y)" cursor-at $((x - x % 2)) $((y - y % 2)) >/dev/null
}

# pointer_free K: with the picture enlarged K times in a window, the pointer's absolute motion is
# heard over the picture, it leaves the window for the desktop beside it, and the arrow is under
# it again when it comes back: the window does not hold it.
pointer_free() {
    pointer_on 100 120
    arrow_under_pointer "the pointer over the window"
    desktop_point $((w - 10)) $((h / 2))
    pointer_on 420 300
    arrow_under_pointer "the pointer back over the window from the desktop beside it"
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

    if [[ $size == "${SIZES[0]}" ]]; then
        log "$DESKTOP_NAME $size through $VIA: the desktop's own pointer, free to leave the window"
        E2E_MOUSE=desktop
        E2E_PICTURE=$FULL
        pointer_on 200 160
        start_game --seed 11
        full_screen
        # A still pointer's place comes to a Wayland window only with the desktop's enter
        # event, which SDL takes. The game first shows as a window to be placed there, then
        # goes full screen: KWin enters that first window (320, 402 for the pointer at 640, 480
        # over a window at 320, 78) and sends nothing as it goes full screen; mutter enters as
        # it goes full screen, but with the place over the first window (321, 403). Neither
        # sends anything when the window leaves full screen or comes back, nor when the
        # window's input region is emptied and given back: there the arrow follows the
        # pointer's first motion, and a window started with --window under a still pointer
        # gets no enter at all from mutter.
        if [[ $DESKTOP_NAME == sway ]]; then
            poll 20 "the arrow under the pointer from the first frame" cursor-at 200 160 >/dev/null
        fi
        pointer_on 300 200
        arrow_under_pointer "the pointer over the full-screen picture"
        # Through XWayland, sway tiles the window back from full screen over the output, its
        # inside at 2, 27: the X server's own pointer over it then lies off by that place (at
        # 642, 507 for the desktop's 640, 480), and so do its motion and its clicks, until the
        # pointer leaves the window and comes back; asked again after the window's configure,
        # the server answers the same. Not the game's to mend.
        if [[ $VIA == xwayland ]]; then
            game_ends
            E2E_MOUSE=relative
            stop_all
            continue
        fi
        desktop_key alt+Return
        window_picture "$k"
        [[ $DESKTOP_NAME == sway ]] && arrow_under_pointer "still, after Alt+Enter"
        pointer_free "$k"
        # F11 by mutter's remote desktop reaches no window (neither its key symbol nor its
        # code): there Alt+Enter again.
        F11=F11
        [[ $DESKTOP_NAME == gnome ]] && F11=alt+Return
        desktop_key $F11
        full_screen
        [[ $DESKTOP_NAME == sway ]] && arrow_under_pointer "still, after F11"
        pointer_on 220 140
        arrow_under_pointer "the pointer over the full-screen picture again"
        desktop_key $F11
        window_picture "$k"
        pointer_free "$k"
        # Left full screen, as the next start expects it: the game keeps the player's choice.
        desktop_key $F11
        full_screen
        game_ends
        E2E_MOUSE=relative
    fi
    stop_all
done

# A scaled output: X11 has no scale of its own in SDL, so through XWayland there is none to try.
if [[ $VIA == wayland ]]; then
    size=2560x1440
    log "$DESKTOP_NAME $size scaled twice: the picture three times over in the output's pixels"
    "start_$DESKTOP_NAME" "$size" 2
    GAME_ENV=("${DESKTOP_GAME_ENV[@]}")
    E2E_MOUSE=desktop
    FULL=1920x1440+320+0
    E2E_PICTURE=$FULL
    start_game --seed 11
    full_screen
    poll 10 "the first board on the scaled output" board "$E2E_DIR/start.json" >/dev/null
    # GNOME Shell's notices (its screen lock's, at the start) come over the picture for a while.
    deadline=$((SECONDS + 20))
    until screenshot && out=$(check sharp "$SHOT.screen" "$FULL" 3 2>&1); do
        ((SECONDS < deadline)) || fail "the picture on the output scaled twice is soft: $out"
        sleep 0.5
    done
    plan=$(check pick-move - "$E2E_DIR/start.json") || fail "no ball to select: $plan"
    read -r from _ <<<"$plan"
    pointer_on $((160 + 40 * (from % 9))) $((80 + 40 * (from / 9)))
    arrow_under_pointer "the pointer over cell $from"
    desktop_point "$POINTER_X" "$POINTER_Y" click
    pointer_on 600 440
    poll 10 "the ball clicked at cell $from selected through the scale" selected "$from" >/dev/null
    game_ends
    stop_all
fi
pass
