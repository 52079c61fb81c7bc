# SPDX-License-Identifier: MIT
# weston_window.sh -- the game in a window under weston (no graphics card) on a 1600 x 1000 output: Alt+Enter from full screen gives a window that fits on the output with its title bar and back again to the picture's full-screen place; a window dragged larger by its corner shows the picture in its middle; both games end cleanly
source "$(dirname "$0")/lib.bash"

# Twice the picture (960 rows) is as tall as the output without weston's panel and a title bar:
# the window must take the picture once.
E2E_SCREEN=1600x1000
E2E_SCALE=whole
# weston moves its pointer as X moves the X pointer: without X's acceleration a drag is as long
# as asked.
E2E_XVFB_ARGS=(-a 1 -t 1)
FULL=1280x960+160+20
DRAG_X=200 DRAG_Y=80

# picture_found: waits up to 10 s for the picture at its own size somewhere on the screen and
# sets FOUND_X and FOUND_Y to its top left corner.
picture_found() {
    local deadline=$((SECONDS + 10)) out=""
    while true; do
        if screenshot && out=$(check find-picture "$SHOT.screen" "$E2E_DIR/ref.ppm" 2>&1); then
            [[ $out =~ ^640x480\+([0-9]+)\+([0-9]+)$ ]] || fail "find-picture said: $out"
            FOUND_X=${BASH_REMATCH[1]} FOUND_Y=${BASH_REMATCH[2]}
            log "the picture in the window at $FOUND_X, $FOUND_Y"
            E2E_PICTURE=$out
            return 0
        fi
        game_running || fail "the game ended (status $GAME_STATUS)"
        ((SECONDS < deadline)) || fail "the picture at its own size: $out"
        sleep 0.2
    done
}

prepare_work
start_xvfb
# The pointer waits in the screen's top left corner, where the game's cursor starts: SDL takes
# the place where the pointer enters the full-screen game for motion from the last place it
# knew, and from the middle of the screen (X's first place) that moved the cursor to the far
# corner whenever weston knew that place before the game's first picture.
xdotool mousemove 0 0
start_weston
GAME_ENV=("${WAYLAND_GAME_ENV[@]}")

log "the first game: full screen, Alt+Enter to a window and back"
start_game --seed 11
E2E_PICTURE=$FULL
poll 20 "the game full screen with its cursor" cursor-at 0 0
# The game's cursor stays where it starts, clear of the board.
poll 10 "the first board" board "$E2E_DIR/start.json" >/dev/null
cp "$SHOT" "$E2E_DIR/ref.ppm"
xdotool key alt+Return
picture_found
poll 10 "the same board in the window" unchanged "$E2E_DIR/start.json" >/dev/null
xdotool key alt+Return
E2E_PICTURE=$FULL
poll 10 "the same board full screen, in its place" unchanged "$E2E_DIR/start.json" >/dev/null
black_around 10 "the full screen around the picture after Alt+Enter"
end_by_player
[[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"

log "the second game: in a window, dragged larger by its corner"
# weston moves its pointer by X's motion, not to X's place: the first game held it still while X's
# moved. Pushed into the corners of the empty desktop, the two meet again. The pointer then waits
# on weston's panel, where no window goes: over the game, the game would take it for its own.
xdotool mousemove 1599 999
sleep 0.2
xdotool mousemove 0 0
sleep 0.2
xdotool mousemove 800 10
start_game --seed 11 --window
picture_found
poll 10 "the first board in the window" unchanged "$E2E_DIR/start.json" >/dev/null
# The player drags the window's frame from just outside its bottom right corner.
WAS_X=$FOUND_X WAS_Y=$FOUND_Y
xdotool mousemove $((WAS_X + 643)) $((WAS_Y + 483))
sleep 0.3
xdotool mousedown 1
sleep 0.3
for ((i = 0; i < 20; i++)); do
    xdotool mousemove_relative -- $((DRAG_X / 20)) $((DRAG_Y / 20))
    sleep 0.05
done
xdotool mouseup 1
log "dragged the corner by $DRAG_X, $DRAG_Y"
# The window may still be growing when the picture first moves.
deadline=$((SECONDS + 10))
while true; do
    picture_found
    dx=$((FOUND_X - WAS_X - DRAG_X / 2)) dy=$((FOUND_Y - WAS_Y - DRAG_Y / 2))
    ((dx * dx <= 1 && dy * dy <= 1)) && break
    ((SECONDS < deadline)) || fail "the picture moved by $((FOUND_X - WAS_X)), $((FOUND_Y - WAS_Y)), not by half the drag"
    sleep 0.2
done
poll 10 "the same board in the larger window" unchanged "$E2E_DIR/start.json" >/dev/null
xdotool key Escape
sleep 0.5
xdotool key Escape
wait_game_exit 10 || fail "the game did not end within 10 s of Escape"
[[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS after Escape, expected 0"
[[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"
pass
