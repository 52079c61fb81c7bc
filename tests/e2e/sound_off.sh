# SPDX-License-Identifier: MIT
# sound_off.sh -- on a real sound server, M turns the sound off: after the start's sounds, a move and the game over are silent
source "$(dirname "$0")/lib.bash"

command -v parec >/dev/null || fail "parec (pulseaudio-utils) is not installed"
start_xvfb
start_window_manager
start_sound_server
# As in sound_session.sh: the recording keeps the null sink awake from before the game starts.
record_sink "$E2E_DIR/session.raw"

prepare_work
GAME_ENV=(SDL_AUDIODRIVER=pulseaudio)
show_game
poll 10 "the first frame" first-frame "$E2E_DIR/board.json" >/dev/null
# M once the start's sounds have been heard.
deadline=$((SECONDS + 10))
until python3 "$E2E_SRC/tests/e2e/sound.py" report "$E2E_DIR/session.raw" | grep -q '^sound 1:'; do
    ((SECONDS < deadline)) || fail "the start's sounds not heard within 10 s of the first frame"
    sleep 0.2
done
xdotool key m
plan=$(check pick-move - "$E2E_DIR/board.json") || fail "no move to make: $plan"
read -r FROM TO <<<"$plan"
make_move "$FROM" "$TO"
sleep 0.5
xdotool mousedown 3
wait_game_exit 20 || fail "the game did not end within 20 s of the right button"
xdotool mouseup 3
[[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS, expected 0"
[[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"
sleep 0.3
kill -INT "$RECORDER_PID"
wait "$RECORDER_PID" 2>/dev/null

report=$(python3 "$E2E_SRC/tests/e2e/sound.py" report "$E2E_DIR/session.raw")
log "$report"
heard=$(grep -c '^sound [0-9]' <<<"$report")
((heard == 1)) || fail "$heard sounds heard, expected only the start's (kept in $E2E_DIR/session.raw)"
pass
