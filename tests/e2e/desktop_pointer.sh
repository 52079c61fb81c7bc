# SPDX-License-Identifier: MIT
# desktop_pointer.sh -- under openbox at 1366 x 768 in a window, the desktop's pointer is the game's arrow: absolute moves select a ball and move it (and the recording replays them), the pointer leaves the window freely, drags its title bar and clicks another program, and the arrow is under it when it comes back
source "$(dirname "$0")/lib.bash"

REPLAY=$(dirname "$E2E_BIN")/pelloran-replay
RECORDING=$E2E_DIR/game.txt
E2E_SCREEN=1366x768
E2E_SCALE=whole
E2E_MOUSE=desktop
start_xvfb
start_window_manager "${E2E_WM:-openbox}"
prepare_work

# in_window: waits for the window to rest and puts the picture in it.
in_window() {
    wait_for_resting_geometry "640x480+*" || fail "the window is $geometry, not 640 x 480 at rest"
    [[ $geometry =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]
    WIN_X=${BASH_REMATCH[3]} WIN_Y=${BASH_REMATCH[4]}
    picture_in "$WIN_X" "$WIN_Y" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
}

start_game --window --record "$RECORDING"
in_window
# A machine busy with other desktops can take a while to show the first one.
poll 30 "the game's window with its cursor" find-cursor >/dev/null
park_cursor
parked
poll 10 "the first frame" first-frame "$E2E_DIR/start.json" >/dev/null
plan=$(check pick-move - "$E2E_DIR/start.json") || fail "no move to make: $plan"
read -r FROM TO <<<"$plan"
make_move "$FROM" "$TO"

log "out of the window: the pointer is free"
xdotool mousemove 5 5
sleep 0.3
[[ $(xdotool getmouselocation) == "x:5 y:5 "* ]] || fail "the pointer was held: $(xdotool getmouselocation)"

log "the title bar: a drag moves the window"
xdotool mousemove $((WIN_X + 100)) $((WIN_Y - 10)) mousedown 1
sleep 0.2
xdotool mousemove $((WIN_X + 150)) $((WIN_Y + 20))
sleep 0.2
xdotool mousemove $((WIN_X + 200)) $((WIN_Y + 40))
sleep 0.2
xdotool mouseup 1
was_x=$WIN_X was_y=$WIN_Y
deadline=$((SECONDS + 5))
# Each window manager follows the drag's steps its own way (fluxbox takes the first one): the
# window moves with it, right and down.
while in_window && ((WIN_X < was_x + 40 || WIN_Y < was_y + 15)); do
    ((SECONDS < deadline)) || fail "the drag moved the window from $was_x,$was_y to $WIN_X,$WIN_Y"
    sleep 0.2
done

log "another program gets its click"
xmessage -geometry +20+600 -buttons "done:7" "another program" &
OTHER_PID=$!
# Its window is clicked once the window manager has shown it.
deadline=$((SECONDS + 20))
while true; do
    other=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "xmessage".*/\1/p' | head -n 1)
    [[ -n $other ]] && xwininfo -id "$other" | grep -q 'Map State: IsViewable' && break
    ((SECONDS < deadline)) || fail "no xmessage window shown within 20 s"
    sleep 0.1
done
read -r ox oy ow oh < <(xwininfo -id "$other" | awk '/Absolute upper-left X/ {x=$NF}
    /Absolute upper-left Y/ {y=$NF} /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}')
# Its one button lies along its bottom edge, on the left.
xdotool mousemove $((ox + 20)) $((oy + oh - 12)) click 1
deadline=$((SECONDS + 10))
while kill -0 "$OTHER_PID" 2>/dev/null && ((SECONDS < deadline)); do sleep 0.1; done
if kill -0 "$OTHER_PID" 2>/dev/null; then
    kill "$OTHER_PID"
    fail "the other program did not get the click: it still runs 10 s later"
fi
wait "$OTHER_PID"
status=$?
((status == 7)) || fail "the other program did not get the click (status $status)"
game_running || fail "the game ended"

log "back over the picture: the arrow is at the pointer"
point_at 333 257
poll 10 "the arrow under the pointer" cursor-at 332 256 >/dev/null
point_at 600 440
CURSOR_X=600 CURSOR_Y=440
parked
cp "$SHOT" "$E2E_DIR/end.ppm"

xdotool key Escape
sleep 0.3
xdotool key Escape
wait_game_exit 10 || fail "the game did not end within 10 s of Escape twice"
[[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS, expected 0"
[[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"

(cd "$E2E_DIR" && "$REPLAY" --data "$E2E_WORK" "$RECORDING") >"$E2E_DIR/replay.out" 2>&1 ||
    fail "pelloran-replay failed: $(tail -n 3 "$E2E_DIR/replay.out")"
check state-matches "$E2E_DIR/end.ppm" "$E2E_DIR/replay.out" ||
    fail "the replay of the recording does not end in the board the screen showed"
pass
