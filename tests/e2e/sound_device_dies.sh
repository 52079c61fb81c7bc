# SPDX-License-Identifier: MIT
# sound_device_dies.sh -- the sound server killed mid-game: the game says so in one line of its own and plays on silently to its usual end
source "$(dirname "$0")/lib.bash"

start_xvfb
start_sound_server
prepare_work
GAME_ENV=(SDL_AUDIODRIVER=pulseaudio)
show_game
kill "$PULSE_PID"
wait "$PULSE_PID" 2>/dev/null
PULSE_PID=""
said="pelloran: the sound device went away; the game plays on without sound"
for ((t = 0; t < 200; t++)); do
    [[ -s $E2E_DIR/game.err ]] && break
    game_running || break
    sleep 0.05
done
[[ $(cat "$E2E_DIR/game.err") == "$said" ]] || fail "stderr after the sound server's end: $(cat "$E2E_DIR/game.err")"
# A move's sounds and the game over's have nowhere to go: nothing more is said.
poll 10 "the first frame" first-frame "$E2E_DIR/board.json" >/dev/null
plan=$(check pick-move - "$E2E_DIR/board.json") || fail "no move to make: $plan"
read -r FROM TO <<<"$plan"
make_move "$FROM" "$TO"
park_cursor
end_by_player
[[ $(cat "$E2E_DIR/game.err") == "$said" ]] || fail "stderr at the end: $(cat "$E2E_DIR/game.err")"
pass
