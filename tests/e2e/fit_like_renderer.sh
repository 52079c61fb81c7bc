# SPDX-License-Identifier: MIT
# fit_like_renderer.sh -- without a graphics card the picture fills the letterbox exactly where the renderer puts it, and looks the same; --scale whole keeps whole factors
source "$(dirname "$0")/lib.bash"

# Seed 5 starts with three coloured balls and no wildcard, whose flicker would tell two
# screenshots apart.
SEED=5

# shows_first_frame NAME: the game at seed 5, its first frame on the whole screen in $E2E_DIR/NAME.ppm.
shows_first_frame() {
    start_game --seed "$SEED"
    # Nothing moves before the player does: the first frame is the one two looks in a row see.
    local deadline=$((SECONDS + 15)) before="" now=""
    while ((SECONDS < deadline)); do
        sleep 0.3
        game_running || fail "the game ended before its first frame ($1)"
        screenshot || continue
        now=$(md5sum <"$SHOT.screen")
        [[ $now == "$before" ]] && [[ $(convert "ppm:$SHOT.screen" -format '%[max]' info:) != 0 ]] && break
        before=$now
    done
    [[ $now == "$before" ]] || fail "no steady first frame within 15 s ($1)"
    renderer_in_use
    cp "$SHOT.screen" "$E2E_DIR/$1.ppm"
    stop_game
}

stop_game() {
    kill "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
}

prepare_work
for manager in none openbox; do
    for E2E_SCREEN in 1366x768 1600x900 1280x1024 1920x1080; do
        start_xvfb
        [[ $manager == openbox ]] && start_window_manager
        case $E2E_SCREEN in
            1366x768) place=1024x768+171+0 ;;
            1600x900) place=1200x900+200+0 ;;
            1280x1024) place=1280x960+0+32 ;;
            1920x1080) place=1440x1080+240+0 ;;
        esac
        [[ $E2E_PICTURE == "$place" ]] || fail "the letterbox at $E2E_SCREEN is $E2E_PICTURE, not $place"
        E2E_RENDERER="" shows_first_frame pixels
        E2E_RENDERER=opengl shows_first_frame renderer
        log "$E2E_SCREEN, window manager: $manager"
        check look-alike "$E2E_DIR/pixels.ppm" "$E2E_DIR/renderer.ppm" "$place" 0.5 ||
            fail "at $E2E_SCREEN (window manager: $manager) the two pictures differ"
        stop_all
    done
done

# Whole factors only: today's picture, square pixels, centred.
E2E_SCALE=whole
E2E_SCREEN=1366x768
start_xvfb
[[ $E2E_PICTURE == "640x480+363+144" ]] || fail "--scale whole at 1366 x 768 puts the picture at $E2E_PICTURE"
for E2E_RENDERER in "" opengl; do
    shows_first_frame "whole${E2E_RENDERER:+-$E2E_RENDERER}"
    check board "$SHOT" >/dev/null || fail "--scale whole ${E2E_RENDERER:-window pixels}: the board"
done
check look-alike "$E2E_DIR/whole.ppm" "$E2E_DIR/whole-opengl.ppm" 640x480+363+144 0 ||
    fail "--scale whole: the renderer's picture differs"
pass
