# SPDX-License-Identifier: MIT
# installed_game.sh -- the installed game started from another folder, one with an images/ of
# its own that is nothing of the game's: its pictures from the installed tree, its best score
# in the player's own folder, one best score for each home
source "$(dirname "$0")/lib.bash"

BUILD=$(dirname "$E2E_BIN")
PREFIX=$E2E_DIR/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >"$E2E_DIR/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 5 "$E2E_DIR/install.log")"
GAME_BIN=$PREFIX/bin/pelloran
# Where the installed game keeps the best score of a player with this home, as it tells.
best_score_at_home() {
    local GAME_ENV=(-u XDG_DATA_HOME "HOME=$1")
    game_path "best score"
}
mkdir -p "$E2E_WORK/images" "$E2E_DIR/home1" "$E2E_DIR/home2"
saved=$(best_score_at_home "$E2E_DIR/home1")
saved2=$(best_score_at_home "$E2E_DIR/home2")
[[ $saved == "$E2E_DIR/home1/"* && $saved2 == "$E2E_DIR/home2/"* ]] ||
    fail "the best score is not kept under the player's home: $saved, $saved2"
mkdir -p "$(dirname "$saved2")"
printf '1234\n' >"$saved2"
# Beside the working folder's own pictures, a file by the best score's name.
decoy=$E2E_WORK/$(basename "$saved")
# A folder of someone's own pictures, one of them by a name the game's own pictures use.
printf 'a holiday photo\n' >"$E2E_WORK/images/alltiles.bmp"
printf 'P3\n1 1\n255\n0 0 0\n' >"$E2E_WORK/images/cat.ppm"
printf '5\n' >"$decoy"
work_files() { (cd "$E2E_WORK" && find . | sort); }
work_before=$(work_files)

# play_to_game_over HOME SCORE-LINE-BEST: a game from the first frame to the closing click.
play_to_game_over() {
    local home=$1 best=$2
    GAME_ENV=(-u XDG_DATA_HOME "HOME=$home")
    show_game
    if [[ $best == 0 ]]; then
        poll 10 "the whole first frame" first-frame
    else
        poll 10 "the best score $best" score-line 0 "$best"
    fi
    end_by_player
}

start_xvfb
log "first player, first start"
play_to_game_over "$E2E_DIR/home1" 0
[[ -f $saved ]] || fail "no best score in the player's folder: $(find "$E2E_DIR/home1")"
[[ $(tr -d ' \t\r\n' <"$saved") == 0 ]] || fail "the best score file holds '$(cat "$saved")'"
[[ $(work_files) == "$work_before" ]] || fail "the game changed the working folder: $(work_files)"
[[ $(cat "$decoy") == 5 ]] || fail "the working folder's $(basename "$decoy") changed"

log "second player, with a best score of his own"
play_to_game_over "$E2E_DIR/home2" 1234
[[ $(tr -d ' \t\r\n' <"$saved2") == 1234 ]] ||
    fail "the second player's best score is not kept"
[[ $(tr -d ' \t\r\n' <"$saved") == 0 ]] || fail "the first player's best score changed"

log "XDG_DATA_HOME names the folder"
GAME_ENV=("XDG_DATA_HOME=$E2E_DIR/xdg" "HOME=$E2E_DIR/home1")
start_game
poll 15 "the game's window with its cursor" cursor-at 0 0
click 3
poll 10 "both banners at rest" banners
click 1
wait_game_exit 10 || fail "the game did not end within 10 s of the closing click"
saved_xdg=$(game_path "best score")
[[ $saved_xdg == "$E2E_DIR/xdg/"* ]] || fail "the best score is not kept under XDG_DATA_HOME: $saved_xdg"
[[ -f $saved_xdg ]] || fail "no best score under XDG_DATA_HOME: $(find "$E2E_DIR/xdg")"
[[ $(work_files) == "$work_before" ]] || fail "the game changed the working folder: $(work_files)"
pass
