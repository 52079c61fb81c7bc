# SPDX-License-Identifier: MIT
# window_fits.sh -- under openbox: a kept window larger than the screen, or a window on a desktop no larger than the picture, comes up whole on the screen, frame and all; maximised is kept into the next start; the first click into the window while another has the focus counts; the mute key mutes
source "$(dirname "$0")/lib.bash"

E2E_SCREEN=1366x768
E2E_MOUSE=desktop
# Whole factors, so that every pixel of the picture is one the checks can read back.
E2E_SCALE=whole
prepare_work
CONF=$E2E_SETTINGS

# on_screen WHAT: the window's frame lies wholly on the E2E_SCREEN screen; its inside is in $geometry.
on_screen() {
    local frame sw=${E2E_SCREEN%x*} sh=${E2E_SCREEN#*x}
    sleep 1
    geometry=$(game_window_geometry) || fail "$1: no game window"
    frame=$(game_window_frame) || fail "$1: no frame around the window ($geometry)"
    [[ $frame =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]]
    ((BASH_REMATCH[3] >= 0 && BASH_REMATCH[4] >= 0 && BASH_REMATCH[3] + BASH_REMATCH[1] <= sw &&
        BASH_REMATCH[4] + BASH_REMATCH[2] <= sh)) || fail "$1: the frame $frame runs off the $E2E_SCREEN screen"
    log "$1: inside $geometry, frame $frame"
}

# the_picture: the picture's place in the window now ($geometry).
the_picture() {
    [[ $geometry =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]
    picture_in "${BASH_REMATCH[3]}" "${BASH_REMATCH[4]}" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
}

maximised() {
    local id
    id=$(xdotool search --name '^Pelloran$' | head -n 1)
    [[ -n $id ]] && xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_VERT
}

# kept LINE WHAT: the settings file holds the line within 5 s.
kept() {
    local t
    for ((t = 0; t < 100; t++)); do
        grep -qx "$1" "$CONF" 2>/dev/null && return 0
        sleep 0.05
    done
    fail "$2: the settings do not say $1: $(cat "$CONF" 2>/dev/null)"
}

start_xvfb
start_window_manager
mkdir -p "$(dirname "$CONF")"
printf 'screen=window\nwindow=4000x3000\n' >"$CONF"
start_game
wait_for_geometry "640x480+*" || fail "a kept 4000 x 3000 window came up as $geometry, not 640 x 480"
on_screen "a kept 4000 x 3000 window"
the_picture
# The arrow follows the desktop's pointer: into the corner, where it covers nothing read.
point_at 600 440
poll 15 "the first frame in the window" first-frame "$E2E_DIR/start.json" >/dev/null

log "another window takes the focus; one click on a ball in the game's window selects it"
xmessage -geometry +0+0 "another window" &
XMESSAGE_PID=$!
trap 'kill $XMESSAGE_PID 2>/dev/null; e2e_cleanup' EXIT
for ((t = 0; t < 100; t++)); do
    focus=$(xdotool getwindowfocus getwindowname 2>/dev/null)
    [[ $focus == xmessage ]] && break
    sleep 0.05
done
[[ $focus == xmessage ]] || fail "the other window never had the focus (it is on '$focus')"
plan=$(check pick-move - "$E2E_DIR/start.json") || fail "no move to make: $plan"
read -r FROM TO <<<"$plan"
point_at $((160 + 40 * (FROM % 9))) $((80 + 40 * (FROM / 9)))
sleep 0.5
click 1
point_at 600 440
poll 10 "the ball at cell $FROM selected by the click that gave the window the focus" \
    selected "$FROM" "$E2E_DIR/selected.json" >/dev/null
kill "$XMESSAGE_PID" 2>/dev/null

log "the mute key"
xdotool key XF86AudioMute
kept "sound=off" "after the mute key"

log "maximised, and so again at the next start"
frame=$(game_window_frame)
[[ $frame =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]]
xdotool mousemove $((BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) $((BASH_REMATCH[4] + 8)) click --repeat 2 --delay 100 1
for ((t = 0; t < 100; t++)); do
    maximised && break
    sleep 0.05
done
maximised || fail "a double click on the title bar did not maximise the window"
kept "maximised=yes" "maximised"
ended "the first run"
start_game
for ((t = 0; t < 200; t++)); do
    maximised && break
    sleep 0.05
done
maximised || fail "the next start is not maximised: $(game_window_geometry)"
on_screen "the next start, maximised"
the_picture
point_at 600 440
poll 15 "the game's picture in the maximised window" cursor-at 600 440 >/dev/null
ended "the maximised run"
[[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"
stop_all

log "a window on a desktop no larger than the picture"
E2E_SCREEN=640x480
rm -f "$CONF"
start_xvfb
start_window_manager
start_game --window
on_screen "--window on a 640 x 480 desktop"
# The picture shrunk to fit: something of it is shown in the window.
for ((t = 0; t < 150; t++)); do
    mean=$(import -window root ppm:- 2>/dev/null | convert ppm:- -crop "$geometry" -format '%[fx:int(mean*1000)]' info: 2>/dev/null)
    ((${mean:-0} > 50)) && break
    sleep 0.1
done
((${mean:-0} > 50)) || fail "the small window shows no picture (mean ${mean:-none})"
ended "the small window"
[[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"
pass
