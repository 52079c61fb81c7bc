# SPDX-License-Identifier: MIT
# missing_picture.sh -- a working folder that lacks a picture, or holds a broken one, ends the game with
# status 1 within seconds and a message that names the whole path tried, on stderr and in a message
# box that the player closes with Return; a long path's box is wrapped to lie inside the screen
source "$(dirname "$0")/lib.bash"

start_xvfb
for case in "missing back.jpg" "missing alltiles.bmp" "missing 123b.jpg" "empty abc.jpg" "text gameover.bmp"; do
    read -r how file <<<"$case"
    rm -rf "$E2E_WORK"
    prepare_work
    case $how in
    missing) rm "$E2E_WORK/images/$file" ;;
    empty) : >"$E2E_WORK/images/$file" ;;
    text) echo "not a picture" >"$E2E_WORK/images/$file" ;;
    esac
    log "$case"
    start_game
    dismiss_message_box 10
    wait_game_exit 10 || fail "$case: still running 10 s after its message box was closed"
    [[ $GAME_STATUS == 1 ]] || fail "$case: exit status $GAME_STATUS, expected 1"
    tried=$(realpath "$E2E_WORK")/images/$file
    grep -qF "pelloran: cannot load $tried: " "$E2E_DIR/game.err" ||
        fail "$case: stderr does not name $tried: $(cat "$E2E_DIR/game.err")"
done

# A long path at 640 x 480: the box is wrapped to lie inside the screen, the path on lines of
# its own, while stderr keeps the message on one line.
E2E_WORK=$E2E_DIR/a-rather-long-folder-name-for-the-player/another-folder-of-games/pelloran-working-copy
prepare_work
rm "$E2E_WORK/images/back.jpg"
log "a long path"
start_game
geometry=""
for ((t = 0; t < 200; t++)); do
    geometry=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *0x[0-9a-f]* "Pelloran": () *\([0-9]*x[0-9]*+-\{0,1\}[0-9]*+-\{0,1\}[0-9]*\).*/\1/p' | head -n 1)
    [[ -n $geometry ]] && break
    sleep 0.05
done
[[ $geometry =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]] || fail "no message box came: '$geometry'"
w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
((x >= 0 && y >= 0 && x + w <= 640 && y + h <= 480)) || fail "the message box $geometry is not inside the 640 x 480 screen"
sleep 0.5
import -window root "$E2E_DIR/long-path-box.png" 2>/dev/null || true
dismiss_message_box 10
wait_game_exit 10 || fail "a long path: still running 10 s after its message box was closed"
[[ $GAME_STATUS == 1 ]] || fail "a long path: exit status $GAME_STATUS, expected 1"
[[ $(wc -l <"$E2E_DIR/game.err") == 1 ]] &&
    grep -qF "pelloran: cannot load $(realpath "$E2E_WORK")/images/back.jpg: " "$E2E_DIR/game.err" ||
    fail "a long path: stderr is not the one-line message: $(cat "$E2E_DIR/game.err")"
pass
