# SPDX-License-Identifier: MIT
# sound_session.sh -- a game played on a real sound server, recorded from its null sink: no sample clips, every sound is heard, and the last one fades out as the game ends
source "$(dirname "$0")/lib.bash"

command -v parec >/dev/null || fail "parec (pulseaudio-utils) is not installed"
start_xvfb
start_window_manager
start_sound_server
# The recording starts first and keeps the null sink awake.
record_sink "$E2E_DIR/session.raw"

prepare_work
GAME_ENV=(SDL_AUDIODRIVER=pulseaudio)
show_game
poll 10 "the first frame" first-frame "$E2E_DIR/board.json" >/dev/null
plan=$(check pick-move - "$E2E_DIR/board.json") || fail "no move to make: $plan"
read -r FROM TO <<<"$plan"
make_move "$FROM" "$TO"
sleep 0.5
# The right button held through the banners' slide ends the game at once after it, while the
# game-over sound still plays.
log "the right button, held"
xdotool mousedown 3
wait_game_exit 20 || fail "the game did not end within 20 s of the right button"
xdotool mouseup 3
[[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS, expected 0"
[[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr"
sleep 0.3
kill -INT "$RECORDER_PID"
wait "$RECORDER_PID" 2>/dev/null

# The three balls of the start together, the two of the move together, the game over.
python3 "$E2E_SRC/tests/e2e/sound.py" check "$E2E_DIR/session.raw" 3 ||
    fail "the recorded session (kept in $E2E_DIR/session.raw)"
pass
