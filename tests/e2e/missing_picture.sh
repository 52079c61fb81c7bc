# SPDX-License-Identifier: MIT
# missing_picture.sh -- a working folder that lacks a picture, or holds a broken one, ends the game with
# status 1 within seconds and a message that names the whole path tried, on stderr and in a message
# box that the player closes with Return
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
pass
