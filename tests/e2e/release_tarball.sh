# SPDX-License-Identifier: MIT
# release_tarball.sh -- make dist's tarball: every tracked file and nothing else, and, unpacked where no
# git can see it, a tree whose format check, tarball, game build and make run work without git
source "$(dirname "$0")/lib.bash"

log "making the tarball"
bash "$E2E_SRC/scripts/dist" "$E2E_DIR/out" >"$E2E_DIR/dist.log" 2>&1 ||
    fail "scripts/dist failed: $(tail -n 5 "$E2E_DIR/dist.log")"
tarball=$(tail -n 1 "$E2E_DIR/dist.log")
version=$(sed -n 's/^project(Pelloran VERSION \([0-9.]*\).*/\1/p' "$E2E_SRC/CMakeLists.txt")
[[ $tarball == "$E2E_DIR/out/pelloran-$version.tar.gz" && -f $tarball ]] ||
    fail "the last line is not the tarball's path: '$tarball'"

tar -tzf "$tarball" | grep -v '/$' | sort >"$E2E_DIR/listed"
grep -qv "^pelloran-$version/" "$E2E_DIR/listed" && fail "files outside pelloran-$version/ in the tarball"
grep -q '/\.git/\|/\.git$' "$E2E_DIR/listed" && fail "the tarball holds .git"
if [[ -e $E2E_SRC/.git ]] && command -v git >/dev/null; then
    diff <(cd "$E2E_SRC" && git ls-files | while IFS= read -r f; do [[ -e $f ]] && echo "pelloran-$version/$f"; done | sort) \
        "$E2E_DIR/listed" || fail "the tarball differs from the tracked files (< tracked, > in the tarball)"
fi

log "unpacked, without git"
mkdir "$E2E_DIR/unpacked"
tar -xzf "$tarball" -C "$E2E_DIR/unpacked"
tree=$E2E_DIR/unpacked/pelloran-$version
(cd "$tree" && git rev-parse --git-dir >/dev/null 2>&1) && fail "git sees a repository around $tree"
(cd "$tree" && bash scripts/check-format) >"$E2E_DIR/format.log" 2>&1 ||
    fail "the format check fails in the unpacked tree: $(tail -n 5 "$E2E_DIR/format.log")"
sources=$(grep -cE '\.(cpp|h)$' "$E2E_DIR/listed")
grep -qx "check-format: $sources files match .clang-format" "$E2E_DIR/format.log" ||
    fail "the format check did not check the $sources sources: $(cat "$E2E_DIR/format.log")"
(cd "$tree" && bash scripts/dist "$E2E_DIR/again") >"$E2E_DIR/again.log" 2>&1 ||
    fail "scripts/dist fails in the unpacked tree: $(tail -n 5 "$E2E_DIR/again.log")"
diff "$E2E_DIR/listed" <(tar -tzf "$(tail -n 1 "$E2E_DIR/again.log")" | grep -v '/$' | sort) ||
    fail "the unpacked tree's own tarball differs from the first"

log "building the game in it"
# The game alone, as on a player's machine: the tree's own presets, its build in the tree's build/.
(cd "$tree" && cmake --preset alone -B build) >"$E2E_DIR/build.log" 2>&1 ||
    fail "cmake fails in the unpacked tree: $(tail -n 5 "$E2E_DIR/build.log")"
cmake --build "$tree/build" --target pelloran pelloran-replay -j 4 >>"$E2E_DIR/build.log" 2>&1 ||
    fail "the game does not build in the unpacked tree: $(tail -n 5 "$E2E_DIR/build.log")"
"$tree/build/pelloran" --version | grep -qF "pelloran $version" || fail "the built game has no --version"

log "make run in it, and the build's programs started from its root"
# Every package is here already: make run's set-up has nothing to install, and passes ARGS on.
make --no-print-directory -C "$tree" run ARGS=--version JOBS=4 >"$E2E_DIR/run.log" 2>&1 ||
    fail "make run fails in the unpacked tree: $(tail -n 5 "$E2E_DIR/run.log")"
[[ $(tail -n 1 "$E2E_DIR/run.log") == "pelloran $version" ]] ||
    fail "make run ARGS=--version did not end with the version: $(tail -n 5 "$E2E_DIR/run.log")"
printf 'seed 3\nmouse 0 0 0 1\nmouse 0 0 1 0\n' >"$E2E_DIR/script.txt"
(cd "$tree" && build/pelloran-replay "$E2E_DIR/script.txt") >"$E2E_DIR/replay.out" 2>&1 ||
    fail "the replay runner started from the tree's root failed: $(tail -n 2 "$E2E_DIR/replay.out")"
tail -n 1 "$E2E_DIR/replay.out" | grep -qF '"end": "game over"' ||
    fail "the replay runner from the tree's root did not reach game over: $(tail -n 2 "$E2E_DIR/replay.out")"
pass
