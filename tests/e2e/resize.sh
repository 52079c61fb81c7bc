# SPDX-License-Identifier: MIT
# resize.sh -- under openbox, the player resizes the game's window: the picture takes its new place at once, the board kept, and the game goes on to its end
source "$(dirname "$0")/lib.bash"

E2E_SCREEN=1920x1080
# Whole factors, so that every pixel of the picture is one the checks can read back.
E2E_SCALE=whole
start_xvfb
start_window_manager
prepare_work

# in_window W H: waits until the window's inside is W x H and puts the picture in it.
in_window() {
    local geometry
    wait_for_geometry "$1x$2+*" || fail "the window is $geometry, not $1 x $2"
    log "resized to $geometry"
    [[ $geometry =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]
    picture_in "${BASH_REMATCH[3]}" "${BASH_REMATCH[4]}" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
}

# resized_to W H: the player drags the window to W x H inside.
resized_to() {
    local id
    id=$(xdotool search --name '^Pelloran$' | head -n 1)
    [[ -n $id ]] || fail "no game window"
    xdotool windowsize "$id" "$1" "$2"
    in_window "$1" "$2"
}

start_game --window
in_window 1280 960
# The window manager may still be placing it.
sleep 0.5
in_window 1280 960
poll 15 "the game's window with its cursor" cursor-at 0 0
renderer_in_use
park_cursor
parked
poll 10 "the first frame" first-frame "$E2E_DIR/start.json" >/dev/null

resized_to 1400 1000
poll 10 "the same board, enlarged twice, in the larger window" unchanged "$E2E_DIR/start.json" >/dev/null
resized_to 1000 800
poll 10 "the same board in the smaller window" unchanged "$E2E_DIR/start.json" >/dev/null

plan=$(check pick-move - "$E2E_DIR/start.json") || fail "no move to make: $plan"
read -r FROM TO <<<"$plan"
make_move "$FROM" "$TO"
end_by_player
pass
