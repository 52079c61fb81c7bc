# SPDX-License-Identifier: MIT
# sway.sh -- the game under sway's headless back end (pixman, no graphics card, as an unprivileged user) on outputs of 1920 x 1080 and 1366 x 768, on SDL's Wayland driver (or through XWayland with E2E_SWAY_VIA=xwayland): full screen over the whole output, Alt+Enter to a window of the largest whole factor that fits, in the middle of the output, and back to full screen with the picture whole in both; a game started with --window the same; both end cleanly at Escape twice
source "$(dirname "$0")/lib.bash"

VIA=${E2E_SWAY_VIA:-wayland}
# Whole factors: the picture and its place as the checks read them most surely.
E2E_SCALE=whole

# window_picture FACTOR: waits up to 10 s for the picture enlarged FACTOR times in a window
# wholly on the output (the desktop or the window's frame around it, not full screen's black),
# its middle within a few pixels of the output's across and within a title bar's height of it
# down; makes that place E2E_PICTURE.
window_picture() {
    local k=$1 deadline=$((SECONDS + 10)) out="" w=${E2E_SCREEN%x*} h=${E2E_SCREEN#*x} x y dx dy
    while true; do
        if screenshot && out=$(check find-picture "$SHOT.screen" "$E2E_DIR/ref.ppm" "$k" 2>&1) &&
            [[ $out =~ ^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$ ]]; then
            x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]}
            dx=$((2 * x + 640 * k - w)) dy=$((2 * y + 480 * k - h))
            if check black-around "$SHOT.screen" "$out" >/dev/null 2>&1; then
                out="the picture at $out is still full screen"
            elif ((x + 640 * k <= w && y + 480 * k <= h && dx * dx <= 64 && dy * dy <= 80 * 80)); then
                log "the picture in a window at $out"
                E2E_PICTURE=$out
                return 0
            else
                out="the picture at $out is not in the middle of the $E2E_SCREEN output"
            fi
        fi
        game_running || fail "the game ended (status $GAME_STATUS)"
        ((SECONDS < deadline)) || fail "the picture enlarged $k times in a window: $out"
        sleep 0.2
    done
}

# full_screen: waits up to 10 s for the picture in its full-screen place with black all around.
full_screen() {
    local deadline=$((SECONDS + 10)) out=""
    E2E_PICTURE=$FULL
    until screenshot && out=$(check black-around "$SHOT.screen" "$FULL" 2>&1); do
        game_running || fail "the game ended (status $GAME_STATUS)"
        ((SECONDS < deadline)) || fail "the picture full screen at $FULL: $out"
        sleep 0.2
    done
}

# ends_at_escape: Escape twice (the first asks) ends the game with status 0 and nothing on
# stderr.
ends_at_escape() {
    sway_key Escape
    sleep 0.5
    sway_key Escape
    wait_game_exit 10 || fail "the game did not end within 10 s of Escape"
    [[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS after Escape, expected 0"
    [[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"
}

prepare_work
for size in 1920x1080 1366x768; do
    start_sway "$size"
    GAME_ENV=("${SWAY_GAME_ENV[@]}")
    [[ $VIA == xwayland ]] && GAME_ENV=("${SWAY_X11_GAME_ENV[@]}") SWAY_X11_KEYS=1
    w=${size%x*} h=${size#*x}
    # The largest whole factor that fits the output with room for a title bar.
    k=$((w / 640 < (h - 64) / 480 ? w / 640 : (h - 64) / 480))
    picture_in 0 0 "$w" "$h"
    FULL=$E2E_PICTURE

    log "$size through $VIA: full screen, Alt+Enter to a window and back"
    start_game --seed 11
    poll 20 "the game full screen with its cursor" cursor-at 0 0
    full_screen
    poll 10 "the first board" board "$E2E_DIR/start.json" >/dev/null
    cp "$SHOT" "$E2E_DIR/ref.ppm"
    sway_key alt+Return
    window_picture "$k"
    poll 10 "the same board in the window" unchanged "$E2E_DIR/start.json" >/dev/null
    sway_key alt+Return
    full_screen
    poll 10 "the same board full screen again, in its place" unchanged "$E2E_DIR/start.json" >/dev/null
    ends_at_escape

    log "$size through $VIA: a game started in a window"
    start_game --seed 11 --window
    window_picture "$k"
    poll 10 "the first board in the window" unchanged "$E2E_DIR/start.json" >/dev/null
    ends_at_escape
    stop_all
done
pass
