# SPDX-License-Identifier: MIT
# install_tree.sh -- the install into a scratch prefix: every file in its place, both validators
# content, the manual pages clean, and the uninstall taking away exactly what was put there
source "$(dirname "$0")/lib.bash"

BUILD=$(dirname "$E2E_BIN")
STAGE=$E2E_DIR/stage
PREFIX=/opt/pelloran-test
ROOT=$STAGE$PREFIX
ID=$(sed -n 's/^PELLORAN_ID:STRING=//p' "$BUILD/CMakeCache.txt")
[[ -n $ID ]] || fail "no PELLORAN_ID in $BUILD/CMakeCache.txt"

log "installing into DESTDIR=$STAGE with prefix $PREFIX"
DESTDIR=$STAGE cmake --install "$BUILD" --prefix "$PREFIX" >"$E2E_DIR/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 5 "$E2E_DIR/install.log")"

expected=(
    bin/pelloran
    bin/pelloran-replay
    share/applications/pelloran.desktop
    share/icons/hicolor/128x128/apps/pelloran.png
    share/icons/hicolor/256x256/apps/pelloran.png
    share/icons/hicolor/48x48/apps/pelloran.png
    share/man/man6/pelloran-replay.6
    share/man/man6/pelloran.6
    "share/metainfo/$ID.metainfo.xml"
)
for f in "$E2E_SRC"/data/images/* "$E2E_SRC"/data/wavs/*; do
    expected+=("share/pelloran/$(basename "$(dirname "$f")")/$(basename "$f")")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$ROOT" && find . -type f -o -type l | sed 's|^\./||' | sort) ||
    fail "the installed tree differs from the list above (< expected, > installed)"
[[ -z $(find "$STAGE" -mindepth 1 -maxdepth 1 ! -name "${PREFIX#/}" ! -name opt) ]] ||
    fail "files installed outside the prefix: $(find "$STAGE" -maxdepth 2)"
for f in bin/pelloran bin/pelloran-replay; do
    [[ -x $ROOT/$f ]] || fail "$f is not executable"
done
for f in "$E2E_SRC"/data/images/* "$E2E_SRC"/data/wavs/*; do
    cmp -s "$f" "$ROOT/share/pelloran/$(basename "$(dirname "$f")")/$(basename "$f")" ||
        fail "$(basename "$f") differs from the committed one"
done
for size in 48 128 256; do
    got=$(identify -format '%wx%h %[channels]' "$ROOT/share/icons/hicolor/${size}x${size}/apps/pelloran.png")
    [[ $got == "${size}x${size} srgba" ]] || fail "icon ${size}: $got, expected ${size}x${size} with alpha"
done

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is not installed"
command -v appstreamcli >/dev/null || fail "appstreamcli is not installed"
desktop-file-validate "$ROOT/share/applications/pelloran.desktop" ||
    fail "desktop-file-validate refuses the desktop entry"
appstreamcli validate --no-net "$ROOT/share/metainfo/$ID.metainfo.xml" ||
    fail "appstreamcli refuses the metadata"
grep -q "<image[^>]*>https://.*/docs/screenshot.png</image>" "$ROOT/share/metainfo/$ID.metainfo.xml" ||
    fail "the metadata does not show the README screenshot"
# Both manual pages are pages of their own, clean and readable where they lie, installed or in
# the trees (man ./dist/pelloran-replay.6, and the game's as the build made it, with the names
# of the player's files the game itself uses).
best=$(basename "$(game_path "best score" --data "$E2E_SRC/data")")
[[ -n $best ]] || fail "the game does not say where it keeps the best score"
for dirs in "$ROOT/share/man/man6 $ROOT/share/man/man6" "$(dirname "$E2E_BIN") $E2E_SRC/dist"; do
    read -r game_dir replay_dir <<<"$dirs"
    for page in "$game_dir/pelloran.6" "$replay_dir/pelloran-replay.6"; do
        warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$page" 2>&1)
        [[ -z $warnings ]] || fail "the manual page $page has warnings: $warnings"
    done
    dir=$game_dir
    page=$(LC_ALL=C.UTF-8 MANWIDTH=100 man -l "$dir/pelloran.6" 2>&1)
    for word in --window --fullscreen --data --seed --record --replay --help --version --paths \
        "$best" XDG_DATA_HOME XDG_CONFIG_HOME "HOW TO PLAY" FILES "EXIT STATUS" "pelloran-replay(6)"; do
        grep -qF -- "$word" <<<"$page" || fail "the manual page $dir/pelloran.6 lacks $word"
    done
    dir=$replay_dir
    page=$(LC_ALL=C.UTF-8 MANWIDTH=100 man -l "$dir/pelloran-replay.6" 2>&1)
    for word in --data --help --version "seed n" "hiscore n" "mouse dx dy left right" \
        SCRIPTS "STATUS LINES" "EXIT STATUS" "pelloran(6)"; do
        grep -qF -- "$word" <<<"$page" || fail "the manual page $dir/pelloran-replay.6 lacks $word"
    done
done

# The staged programs find the staged data beside them.
"$ROOT/bin/pelloran" --version | grep -q '^pelloran [0-9]' || fail "the installed game has no --version"
printf 'seed 3\nmouse 0 0 0 1\nmouse 0 0 1 0\n' >"$E2E_DIR/script.txt"
(cd "$E2E_DIR" && "$ROOT/bin/pelloran-replay" script.txt) >"$E2E_DIR/replay.out" 2>&1 ||
    fail "the installed replay runner failed: $(cat "$E2E_DIR/replay.out")"
tail -n 1 "$E2E_DIR/replay.out" | grep -qF '"end": "game over"' ||
    fail "the installed replay runner did not reach game over: $(tail -n 2 "$E2E_DIR/replay.out")"

log "uninstalling"
touch "$ROOT/share/applications/other.desktop"
DESTDIR=$STAGE bash "$E2E_SRC/scripts/uninstall" "$BUILD" "$PREFIX" >"$E2E_DIR/uninstall.log" 2>&1 ||
    fail "uninstall failed: $(tail -n 5 "$E2E_DIR/uninstall.log")"
left=$(cd "$ROOT" && find . -type f | sed 's|^\./||')
[[ $left == share/applications/other.desktop ]] || fail "after the uninstall: '$left' (expected only the stranger)"
[[ ! -e $ROOT/share/pelloran ]] || fail "share/pelloran is left behind"
pass
