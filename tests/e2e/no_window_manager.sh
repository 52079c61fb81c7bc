# SPDX-License-Identifier: MIT
# no_window_manager.sh -- a bare X server larger than the game: the window covers it, the picture is whole and playable
source "$(dirname "$0")/lib.bash"

# Whole factors, so that every pixel of the picture is one the checks can read back; the fitted
# picture is compared with the renderer's in fit_like_renderer.sh.
E2E_SCALE=whole
prepare_work
for E2E_SCREEN in 1920x1080 1280x720; do
    start_xvfb
    show_game
    geometry=$(game_window_geometry) || fail "no game window on $E2E_SCREEN"
    [[ $geometry == "$E2E_SCREEN+0+0" ]] || fail "the window is $geometry on a $E2E_SCREEN screen"
    poll 10 "the first frame, whole, at $E2E_SCREEN" first-frame "$E2E_DIR/start.json"
    # Around the picture the screen is black.
    corners=$(convert "ppm:$SHOT.screen" \
        -format "%[hex:p{0,0}] %[hex:p{$((${E2E_SCREEN%x*} - 1)),$((${E2E_SCREEN#*x} - 1))}]" info:)
    [[ $corners == "000000 000000" ]] || fail "the border around the picture is not black: $corners"

    if [[ $E2E_SCREEN == 1280x720 ]]; then
        plan=$(check pick-move - "$E2E_DIR/start.json") || fail "no move to make: $plan"
        read -r FROM TO <<<"$plan"
        make_move "$FROM" "$TO"
    fi
    stop_all
done
pass
