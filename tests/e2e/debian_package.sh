# SPDX-License-Identifier: MIT
# debian_package.sh -- make deb's package, built from a scratch copy of the tree: every file in the
# games layout, lintian content with it and with the source package, the packaged programs
# finding their data, the source tree untouched
source "$(dirname "$0")/lib.bash"

for tool in dpkg-buildpackage dh fakeroot lintian; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps --test)"
done
parent=$(dirname "$E2E_SRC")
# Only what a package build writes counts: the parent may be a shared folder such as /tmp.
beside() { find "$parent" -maxdepth 1 -name 'pelloran_*' | sort; }
before_parent=$(beside)
before_debian=$(cd "$E2E_SRC/debian" && find . | sort)

log "building the package"
DEB_BUILD_OPTIONS=parallel=4 bash "$E2E_SRC/scripts/deb" "$E2E_DIR/out" >"$E2E_DIR/deb.log" 2>&1 ||
    fail "scripts/deb failed: $(tail -n 20 "$E2E_DIR/deb.log")"
package=$(tail -n 1 "$E2E_DIR/deb.log")
[[ $package == "$E2E_DIR"/out/pelloran_*_*.deb && -f $package ]] ||
    fail "the last line is not the package's path: '$package'"

[[ $(beside) == "$before_parent" ]] || fail "the build wrote beside the source tree, in $parent"
[[ $(cd "$E2E_SRC/debian" && find . | sort) == "$before_debian" ]] ||
    fail "the build left files in the source tree's debian/"

ID=example.pelloran.pelloran
expected=(
    usr/games/pelloran
    usr/games/pelloran-replay
    usr/share/applications/pelloran.desktop
    usr/share/doc/pelloran/changelog.gz
    usr/share/doc/pelloran/copyright
    usr/share/icons/hicolor/128x128/apps/pelloran.png
    usr/share/icons/hicolor/256x256/apps/pelloran.png
    usr/share/icons/hicolor/48x48/apps/pelloran.png
    usr/share/man/man6/pelloran-replay.6.gz
    usr/share/man/man6/pelloran.6.gz
    "usr/share/metainfo/$ID.metainfo.xml"
)
for f in "$E2E_SRC"/data/images/* "$E2E_SRC"/data/wavs/*; do
    expected+=("usr/share/games/pelloran/$(basename "$(dirname "$f")")/$(basename "$f")")
done
dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort >"$E2E_DIR/files"
diff <(printf '%s\n' "${expected[@]}" | sort) "$E2E_DIR/files" ||
    fail "the package's files differ from the list above (< expected, > packaged)"

fields=$(dpkg-deb -f "$package" Package Section Depends)
for want in "Package: pelloran" "Section: games" "fonts-dejavu-core" "libsdl2-2.0-0" \
    "libsdl2-image-2.0-0" "libsdl2-mixer-2.0-0" "libsdl2-ttf-2.0-0"; do
    grep -qF "$want" <<<"$fields" || fail "the package's fields lack '$want': $fields"
done

log "lintian"
lintian --pedantic --fail-on error,warning,info,pedantic "$package" >"$E2E_DIR/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$E2E_DIR/lintian.log")"

log "lintian on the source package"
# The source package of the release tarball, as a distribution would build it; pedantic tags
# count too, and no line of a source is past lintian's length.
mkdir -p "$E2E_DIR/source"
tarball=$(bash "$E2E_SRC/scripts/dist" "$E2E_DIR/source" | tail -n 1)
tar -xzf "$tarball" -C "$E2E_DIR/source"
(cd "$E2E_DIR/source" && dpkg-source -b "$(basename "$tarball" .tar.gz)") >"$E2E_DIR/source.log" 2>&1 ||
    fail "dpkg-source failed: $(tail -n 5 "$E2E_DIR/source.log")"
lintian --pedantic --fail-on error,warning,info,pedantic,experimental "$E2E_DIR"/source/pelloran_*.dsc \
    >"$E2E_DIR/lintian-source.log" 2>&1 || fail "lintian on the source package: $(cat "$E2E_DIR/lintian-source.log")"
[[ -z $(grep -v '^running with root privileges' "$E2E_DIR/lintian-source.log") ]] ||
    fail "lintian on the source package: $(cat "$E2E_DIR/lintian-source.log")"

log "the packaged programs, unpacked elsewhere, find their data"
dpkg-deb -x "$package" "$E2E_DIR/root"
printf 'seed 3\nmouse 0 0 0 1\nmouse 0 0 1 0\n' >"$E2E_DIR/script.txt"
(cd "$E2E_DIR" && "$E2E_DIR/root/usr/games/pelloran-replay" script.txt) >"$E2E_DIR/replay.out" 2>&1 ||
    fail "the packaged replay runner failed: $(cat "$E2E_DIR/replay.out")"
tail -n 1 "$E2E_DIR/replay.out" | grep -qF '"end": "game over"' ||
    fail "the packaged replay runner did not reach game over: $(tail -n 2 "$E2E_DIR/replay.out")"
"$E2E_DIR/root/usr/games/pelloran" --version | grep -q '^pelloran [0-9]' ||
    fail "the packaged game has no --version"
pass
