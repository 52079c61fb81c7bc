# SPDX-License-Identifier: MIT
# no_display.sh -- with no X server and no Wayland compositor to be found the game says so, naming what it tried, and ends at once with status 1, leaving no folder behind; SDL's invisible drivers named on purpose still run it
source "$(dirname "$0")/lib.bash"

prepare_work
# A display number nobody serves (the lock files say whose are taken), no Wayland socket: above
# the :90 to :140 from which the other tests, running at the same time, take their X servers.
for ((n = 199; n > 150; n--)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || break
done
# A player's home with nothing in it yet: the game that cannot start makes no folder there.
HOME_DIR=$E2E_DIR/home
mkdir -p "$HOME_DIR"
for variables in "DISPLAY=:$n WAYLAND_DISPLAY=pelloran-no-compositor" "-u DISPLAY -u WAYLAND_DISPLAY"; do
    read -r -a GAME_ENV <<<"-u XDG_DATA_HOME -u XDG_CONFIG_HOME $variables XDG_RUNTIME_DIR=$E2E_DIR HOME=$HOME_DIR"
    log "no display: $variables"
    start_game
    wait_game_exit 10 || fail "the game still runs 10 s after starting without a display ($variables)"
    [[ $GAME_STATUS == 1 ]] || fail "exit status $GAME_STATUS without a display, expected 1"
    said=$(cat "$E2E_DIR/game.err")
    [[ $said == "Pelloran: no display found: "* || $said == "pelloran: no display found: "* ]] ||
        fail "the game said: $said"
    [[ $(wc -l <"$E2E_DIR/game.err") == 1 ]] || fail "more than one line: $said"
    if [[ $variables == DISPLAY=* ]]; then
        [[ $said == *"DISPLAY=\":$n\""* && $said == *'WAYLAND_DISPLAY="pelloran-no-compositor"'* ]] ||
            fail "the message does not name what was tried: $said"
    else
        [[ $said == *"DISPLAY is not set"* && $said == *"WAYLAND_DISPLAY is not set"* ]] ||
            fail "the message does not say that nothing was named: $said"
    fi
    [[ -z $(ls -A "$HOME_DIR") ]] || fail "the game that could not start made $(find "$HOME_DIR" -mindepth 1)"
done

# Asked for by name, the offscreen driver still runs the game (until it is stopped).
GAME_ENV=(-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen)
start_game
sleep 2
game_running || fail "the game ended on the offscreen driver it was asked to use: $(cat "$E2E_DIR/game.err")"
pass
