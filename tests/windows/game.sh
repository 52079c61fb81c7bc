# SPDX-License-Identifier: MIT
# game.sh -- the Windows program under Wine on a private X server, as the zip has it (the program
# and its data in a folder whose name has non-ASCII letters): its first frame the Linux build's
# pixel for pixel, a move by the mouse, Alt+Enter to a window and back, game over with status 0,
# the settings read from and the best score written to %APPDATA%\pelloran\.
#
#   bash game.sh LINUX_PELLORAN SOURCE_DIR WINDOWS_BUILD   (WINDOWS_BUILD: build-windows/game)
source "$(dirname "$0")/../e2e/lib.bash"
windows=$(realpath "${3:?usage: $0 LINUX_PELLORAN SOURCE_DIR WINDOWS_BUILD}")
[[ -f $windows/pelloran.exe ]] || fail "no $windows/pelloran.exe: make windows builds it"

start_xvfb
prepare_work
log "the Linux build's first frame"
show_game --seed 7
cp "$SHOT" "$E2E_DIR/linux-first.ppm"
stop_game_now() {
    kill "$GAME_PID" 2>/dev/null
    wait_game_exit 10 || fail "the Linux game did not end"
}
stop_game_now

# A Wine prefix of this test's own: one shared with others stays bound to a display gone.
export WINEPREFIX=$E2E_DIR/prefix
WINE_RUN_DISPLAY=1 bash "$E2E_SRC/scripts/wine-run" cmd /c exit || fail "Wine does not start"
appdata=$(ls -d "$WINEPREFIX"/drive_c/users/*/AppData/Roaming 2>/dev/null | grep -v /Public/ | head -n 1)
[[ -d $appdata ]] || fail "no AppData\\Roaming in the Wine prefix"
mkdir -p "$appdata/pelloran"
# The player has played before: no greeting over the first frame, if the file is read there.
echo played=yes >"$appdata/pelloran/pelloran.conf"

folder="$E2E_DIR/Игра-Ω"
mkdir -p "$folder/data"
cp "$windows/pelloran.exe" "$folder/"
cp -r "$E2E_SRC/data/images" "$E2E_SRC/data/wavs" "$windows/data/fonts" "$folder/data/"
GAME_BIN=$E2E_DIR/pelloran-under-wine
printf '#!/bin/sh\nWINE_RUN_DISPLAY=1 exec bash "%s" "%s" "$@"\n' "$E2E_SRC/scripts/wine-run" \
    "$folder/pelloran.exe" >"$GAME_BIN"
chmod +x "$GAME_BIN"
# Started elsewhere: the program finds its data beside it.
E2E_WORK=$E2E_DIR/elsewhere
mkdir -p "$E2E_WORK"

log "the Windows build's first frame, under Wine"
show_game --seed 7
if ! cmp -s "$SHOT" "$E2E_DIR/linux-first.ppm"; then
    differing=$(compare -metric AE "ppm:$SHOT" "ppm:$E2E_DIR/linux-first.ppm" null: 2>&1)
    fail "the first frame under Wine differs from the Linux build's in $differing pixels"
fi

poll 10 "the first frame" first-frame "$E2E_DIR/board.json" >/dev/null
plan=$(check pick-move - "$E2E_DIR/board.json") || fail "no move to make: $plan"
read -r FROM TO <<<"$plan"
select_ball "$FROM" "$E2E_DIR/selected.json" 20 >/dev/null
for turn in "to a window" "back to full screen"; do
    log "Alt+Enter: $turn"
    xdotool key alt+Return
    sleep 0.5
    game_running || fail "the game ended at Alt+Enter ($turn)"
    poll 20 "the same board with cell $FROM selected, $turn" unchanged "$E2E_DIR/selected.json" "$FROM" >/dev/null
done
move_to_cell "$TO"
click 1
park_cursor
poll 20 "the ball arrived at cell $TO" after-move "$E2E_DIR/selected.json" "$FROM" "$TO" >/dev/null

[[ ! -e $appdata/pelloran/hdat.dat ]] || fail "a best score before the first game over"
end_by_player
best=$(tr -d ' \t\r\n' <"$appdata/pelloran/hdat.dat" 2>/dev/null) ||
    fail "no best score in %APPDATA%\\pelloran\\ ($appdata/pelloran)"
[[ $best == 0 ]] || fail "the best score file holds '$best', expected 0"
grep -q '^played=yes' "$appdata/pelloran/pelloran.conf" || fail "the settings file lost its line"
[[ -z $(ls -A "$E2E_WORK") ]] || fail "the game left files where it was started: $(ls -A "$E2E_WORK")"
pass
