# SPDX-License-Identifier: MIT
# read_only_best_score.sh -- an ordinary player's read-only best-score file: game over ends with the error naming it by its whole path, the file as it was
source "$(dirname "$0")/lib.bash"

start_xvfb
prepare_work
printf '100\n' >"$E2E_BEST"
# Root may write any file: the game runs as an ordinary player who owns the folder.
if (($(id -u) == 0)); then
    chmod 755 "$E2E_DIR"
    chown -R 65534:65534 "$E2E_WORK"
    GAME_AS=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod 444 "$E2E_BEST"

start_game
poll 15 "the game's window with its cursor" cursor-at 0 0
park_cursor
poll 10 "the best score 100 and the score 0" score-line 0 100
click 3
dismiss_message_box 15
wait_game_exit 10 || fail "still running 10 s after its message box was closed"
[[ $GAME_STATUS == 1 ]] || fail "exit status $GAME_STATUS, expected 1"
# The message names the file by its whole path: the player learns which folder holds it.
grep -qF "pelloran: cannot write $E2E_BEST: Permission denied" "$E2E_DIR/game.err" ||
    fail "stderr does not name $E2E_BEST: $(cat "$E2E_DIR/game.err")"
[[ $(cat "$E2E_BEST") == 100 ]] || fail "the best-score file holds '$(cat "$E2E_BEST")'"
[[ $(stat -c %a "$E2E_BEST") == 444 ]] || fail "the best-score file's permissions are now $(stat -c %a "$E2E_BEST")"
[[ ! -e $E2E_BEST.tmp ]] || fail "a temporary file was left"
pass
