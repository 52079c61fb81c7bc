# SPDX-License-Identifier: MIT
# installer.sh -- pelloran-VERSION-setup.exe under Wine, silent, in a Wine prefix of its own: it
# installs the game into Program Files with a Start-menu entry and an entry in the list of
# programs; the installed replay runner plays a game to the Linux build's state lines; the
# uninstaller takes away exactly what was installed, and leaves the players' own files in
# %APPDATA%\pelloran and a file the player put in the game's folder.
#
#   bash installer.sh LINUX_BUILD SOURCE_DIR SETUP_EXE
set -u
linux=$(realpath "${1:?usage: $0 LINUX_BUILD SOURCE_DIR SETUP_EXE}")
src=$(realpath "${2:?}")
setup=$(realpath "${3:?}")
work=$(mktemp -d "${TMPDIR:-/tmp}/pelloran-installer.XXXXXX")
export WINEPREFIX=$work/prefix
wineserver=/usr/lib/wine/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
ok=0
cleanup() {
    "$wineserver" -k 2>/dev/null
    if [[ $ok == 1 ]]; then rm -rf "$work"; else echo "installer: kept $work" >&2; fi
}
trap cleanup EXIT
fail() {
    echo "FAIL (installer): $*" >&2
    exit 1
}
log() { echo "[installer $(date +%T)] $*"; }
wine() { bash "$src/scripts/wine-run" "$@"; }
[[ -f $setup ]] || fail "no installer at $setup: make windows makes it"

wine cmd /c exit || fail "Wine does not start"
drive=$WINEPREFIX/drive_c
appdata=$(ls -d "$drive"/users/*/AppData/Roaming 2>/dev/null | grep -v /Public/ | head -n 1)
[[ -d $appdata ]] || fail "no AppData\\Roaming in the Wine prefix"
# The player's own files, from an earlier game.
mkdir -p "$appdata/pelloran"
echo 1234 >"$appdata/pelloran/hdat.dat"
echo played=yes >"$appdata/pelloran/pelloran.conf"

# Every file under C:, but Wine's and the system's own scratch folders.
files() {
    (cd "$drive" && find . -path ./windows -prune -o -path './users/*/Temp' -prune -o \
        -path './users/*/AppData/Local/Temp' -prune -o -print | LC_ALL=C sort)
}
files >"$work/before"

log "installing silently: $(basename "$setup") /S"
wine "$setup" /S || fail "the installer ended with status $?"
"$wineserver" -w
folder="$drive/Program Files/Pelloran"
for f in pelloran.exe pelloran-replay.exe uninstall.exe data/images data/wavs data/fonts LICENSE.txt; do
    [[ -e $folder/$f ]] || fail "no $f in C:\\Program Files\\Pelloran"
done
[[ -f "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Pelloran.lnk" ]] ||
    fail "no Start-menu entry for every user"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelloran'
wine reg query "$key" /v UninstallString >"$work/key" 2>&1 || fail "no entry in the list of programs"
grep -q 'uninstall.exe' "$work/key" || fail "the list of programs' entry names no uninstaller: $(cat "$work/key")"
files >"$work/installed"
comm -13 "$work/before" "$work/installed" >"$work/added"
log "the installer added $(wc -l <"$work/added") files and folders"

# The installed game plays: its replay runner, started elsewhere, takes its data beside it.
python3 - "$work/game.txt" <<'PY'
import random, sys
r = random.Random(11)
lines = ["seed 11"]
for _ in range(1500):
    lines += ["mouse %d %d 0 0" % (r.randint(-120, 120), r.randint(-90, 90)), "mouse 0 0 1 0", "mouse 0 0 0 0"]
lines += ["mouse 0 0 0 1", "mouse 0 0 1 0"]
open(sys.argv[1], "w").write("\n".join(lines) + "\n")
PY
(cd "$work" && "$linux/pelloran-replay" --data "$src/data" game.txt >linux.out 2>&1) ||
    fail "the Linux replay runner failed"
(cd "$work" && wine "$folder/pelloran-replay.exe" game.txt >windows.out 2>&1) ||
    fail "the installed replay runner failed: $(tail -n 3 "$work/windows.out")"
cmp -s "$work/linux.out" "$work/windows.out" ||
    fail "the installed replay runner's state lines differ from the Linux build's"
log "the installed game played $(wc -l <"$work/linux.out") state lines as on Linux"

# A file of the player's in the game's folder stays, and so the folder.
echo "my notes" >"$folder/notes.txt"
log "uninstalling silently"
wine "$folder/uninstall.exe" /S || fail "the uninstaller ended with status $?"
# It copies itself away and returns at once: its end is the end of Wine's last program.
"$wineserver" -w
files >"$work/after"
left=$(comm -12 "$work/added" "$work/after" | grep -v -x -e './Program Files/Pelloran')
[[ -z $left ]] || fail "the uninstaller left what the installer put there: $left"
removed=$(comm -23 "$work/before" "$work/after")
[[ -z $removed ]] || fail "the uninstaller removed what it had not installed: $removed"
[[ $(cat "$folder/notes.txt" 2>/dev/null) == "my notes" ]] || fail "the player's notes.txt went"
[[ $(cat "$appdata/pelloran/hdat.dat") == 1234 && -f $appdata/pelloran/pelloran.conf ]] ||
    fail "the player's best score or settings changed"
wine reg query "$key" >/dev/null 2>&1 && fail "the list of programs still names Pelloran"
ok=1
log "PASS"
