# SPDX-License-Identifier: MIT
# data_folder.sh -- a data folder or player's folder that cannot be had is a clear error naming it,
# exit status 1, before any window opens; the permission cases run as an unprivileged user
source "$(dirname "$0")/lib.bash"

# as_player COMMAND...: runs it as the unprivileged user nobody when we are root. setpriv
# starts the game itself, so the build folder need not be open to nobody.
as_player() {
    if [[ $(id -u) == 0 ]]; then
        setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
    else
        "$@"
    fi
}

# as_player_at_home HOME COMMAND...: as_player with that home and no XDG_DATA_HOME.
as_player_at_home() {
    local home=$1
    shift
    (
        unset XDG_DATA_HOME
        export HOME=$home
        as_player "$@"
    )
}

# expect_error WHAT TEXT COMMAND...: the command ends with status 1 and TEXT on stderr.
expect_error() {
    local what=$1 text=$2 status=0
    shift 2
    (cd "$E2E_WORK" && "$@") >"$E2E_DIR/out" 2>"$E2E_DIR/err" || status=$?
    [[ $status == 1 ]] || fail "$what: exit status $status, expected 1 (stderr: $(cat "$E2E_DIR/err"))"
    grep -qF -- "$text" "$E2E_DIR/err" || fail "$what: stderr lacks '$text': $(cat "$E2E_DIR/err")"
    log "$what: $(head -n 1 "$E2E_DIR/err")"
}

export SDL_AUDIODRIVER=dummy
chmod 755 "$E2E_DIR"
mkdir -p "$E2E_WORK"
chmod 777 "$E2E_WORK"
printf 'seed 1\nmouse 0 0 0 0\n' >"$E2E_WORK/script.txt"

expect_error "a missing data folder" "pelloran: cannot read the data folder $E2E_DIR/none: No such file" \
    "$E2E_BIN" --data "$E2E_DIR/none"
mkdir "$E2E_DIR/empty"
expect_error "a data folder without pictures" "the data folder $E2E_DIR/empty holds no images folder" \
    "$E2E_BIN" --data "$E2E_DIR/empty"
expect_error "the replay runner, a missing data folder" "cannot read the data folder $E2E_DIR/none" \
    "$(dirname "$E2E_BIN")/pelloran-replay" --data "$E2E_DIR/none" script.txt

cp -R "$E2E_SRC/data/images" "$E2E_SRC/data/wavs" "$E2E_DIR/empty/"
mv "$E2E_DIR/empty" "$E2E_DIR/locked"
chmod 000 "$E2E_DIR/locked"
expect_error "an unreadable data folder" "cannot read the data folder $E2E_DIR/locked: Permission denied" \
    as_player "$E2E_BIN" --data "$E2E_DIR/locked"
chmod 755 "$E2E_DIR/locked"
chmod 000 "$E2E_DIR/locked/images"
expect_error "an unreadable images folder" "cannot read the data folder $E2E_DIR/locked/images: Permission denied" \
    as_player "$E2E_BIN" --data "$E2E_DIR/locked"
chmod 755 "$E2E_DIR/locked/images"

mkdir -m 555 "$E2E_DIR/home"
expect_error "a home where the player's folder cannot be made" \
    "pelloran: cannot make the folder for the best score" \
    as_player_at_home "$E2E_DIR/home" "$E2E_BIN" --data "$E2E_DIR/locked"

# An installed tree without its pictures, started away from any images/ folder.
cmake --install "$(dirname "$E2E_BIN")" --prefix "$E2E_DIR/prefix" >"$E2E_DIR/install.log" 2>&1 ||
    fail "cmake --install failed"
rm -rf "$E2E_DIR/prefix/share/pelloran"
expect_error "an installed game without its data" "$E2E_DIR/prefix/share/pelloran" \
    env HOME="$E2E_DIR/home" "$E2E_DIR/prefix/bin/pelloran"
grep -qF -- "--data DIR" "$E2E_DIR/err" || fail "the message does not tell of --data"
pass
