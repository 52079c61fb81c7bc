# SPDX-License-Identifier: MIT
# settings.sh -- under openbox: Alt+Enter to a window and a resize are kept, through another round trip and into the next start; a bad settings file is named once and the rest used, the file untouched; a read-only settings folder costs one warning and the game plays
source "$(dirname "$0")/lib.bash"

E2E_SCREEN=1920x1080
E2E_SCALE=whole
start_xvfb
start_window_manager
prepare_work
CONF=$E2E_SETTINGS

# shown_in PATTERN WHAT: waits for the window's geometry and puts the picture in it.
shown_in() {
    wait_for_geometry "$1" || fail "$2 is $geometry"
    # The window manager may still be placing it.
    sleep 0.5
    wait_for_geometry "$1" || fail "$2 is $geometry"
    [[ $geometry =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]]
    picture_in "${BASH_REMATCH[3]}" "${BASH_REMATCH[4]}" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
}

log "a round trip: full screen, Alt+Enter, the window resized, the game ended, started again"
start_game
wait_for_geometry "1920x1080+0+0" || fail "not full screen at first: $geometry"
poll 15 "the game's window with its cursor" cursor-at 0 0 >/dev/null
xdotool key alt+Return
wait_for_geometry "1280x960+*" || fail "Alt+Enter gave $geometry, not a 1280 x 960 window"
sleep 1.5
id=$(xdotool search --name '^Pelloran$' | head -n 1)
xdotool windowsize "$id" 1000 800
wait_for_geometry "1000x800+*" || fail "the window is $geometry, not 1000 x 800"
sleep 1
xdotool key alt+Return
wait_for_geometry "1920x1080+0+0" || fail "Alt+Enter did not go back to full screen: $geometry"
xdotool key alt+Return
wait_for_geometry "1000x800+*" || fail "the window after a round trip is $geometry, not 1000 x 800"
sleep 1
ended "the first run"
grep -qx 'screen=window' "$CONF" || fail "the settings do not keep the window: $(cat "$CONF")"
grep -qx 'window=1000x800' "$CONF" || fail "the settings do not keep its size: $(cat "$CONF")"
[[ ! -s $E2E_DIR/game.err ]] || fail "the first run wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"

start_game
shown_in "1000x800+*" "the second start, not the 1000 x 800 window,"
poll 15 "the game's window with its cursor" cursor-at 0 0 >/dev/null
ended "the second run"
[[ ! -s $E2E_DIR/game.err ]] || fail "the second run wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"

log "a bad line: one warning, the rest used, the file left as it was"
printf 'screen=window\nvolume=loud\nwindow=700x500\n' >"$CONF"
cp "$CONF" "$E2E_DIR/bad.conf"
start_game
shown_in "700x500+*" "with a bad line the window, not 700 x 500,"
poll 15 "the game's window with its cursor" cursor-at 0 0 >/dev/null
ended "the run with a bad line"
[[ $(wc -l <"$E2E_DIR/game.err") == 1 ]] || fail "not one warning: $(cat "$E2E_DIR/game.err")"
grep -qF "pelloran: $CONF:2: 'volume=loud'" "$E2E_DIR/game.err" ||
    fail "the warning does not name the file and the line: $(cat "$E2E_DIR/game.err")"
cmp -s "$CONF" "$E2E_DIR/bad.conf" || fail "the bad file was rewritten: $(cat "$CONF")"

log "a read-only settings folder: the game plays, one warning when a setting changes"
rm -rf "$E2E_CONFIG"
mkdir -p "$E2E_CONFIG"
# Root may write into any folder: the game runs as an ordinary player.
if (($(id -u) == 0)); then
    chmod 755 "$E2E_DIR"
    chown -R 65534:65534 "$E2E_WORK"
    GAME_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod 555 "$E2E_CONFIG"
start_game
shown_in "1920x1080+0+0" "the read-only run, not full screen,"
poll 15 "the game's window with its cursor" cursor-at 0 0 >/dev/null
xdotool key alt+Return
wait_for_geometry "1280x960+*" || fail "Alt+Enter gave $geometry, not a 1280 x 960 window"
xdotool key m
sleep 0.5
game_running || fail "the game ended when its settings could not be written"
ended "the read-only run"
chmod 755 "$E2E_CONFIG"
[[ $(wc -l <"$E2E_DIR/game.err") == 1 ]] || fail "not one warning: $(cat "$E2E_DIR/game.err")"
grep -qF "the settings are not kept" "$E2E_DIR/game.err" || fail "the warning: $(cat "$E2E_DIR/game.err")"
[[ ! -e $(dirname "$E2E_SETTINGS") ]] || fail "something was written: $(ls -R "$E2E_CONFIG")"
pass
