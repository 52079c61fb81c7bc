# SPDX-License-Identifier: MIT
# no_sound_device.sh -- with no sound server to reach and no sound card the game plays on silently, saying so in one line of its own and none of ALSA's, and ends as ever
source "$(dirname "$0")/lib.bash"

start_xvfb
prepare_work
# SDL's own choice of driver: no PulseAudio or PipeWire answers, and ALSA finds no card (on a
# machine with one the game plays and says nothing).
GAME_ENV=(-u SDL_AUDIODRIVER PULSE_SERVER="unix:$E2E_DIR/no-sound-server" PIPEWIRE_REMOTE="$E2E_DIR/no-pipewire"
    XDG_RUNTIME_DIR="$E2E_DIR")
show_game
poll 10 "the first frame" first-frame >/dev/null
end_by_player
! grep -q "ALSA lib" "$E2E_DIR/game.err" || fail "ALSA's own lines on stderr"
lines=$(wc -l <"$E2E_DIR/game.err")
((lines <= 1)) || fail "$lines lines on stderr"
if ((lines == 1)); then
    grep -Eq '^pelloran: no sound: ' "$E2E_DIR/game.err" || fail "the game said: $(cat "$E2E_DIR/game.err")"
    log "the game said: $(cat "$E2E_DIR/game.err")"
fi
pass
