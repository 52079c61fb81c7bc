# SPDX-License-Identifier: MIT
# error_box_killed.sh -- the game killed while its error box is up (SIGTERM, SIGINT, SIGKILL): the box's process goes with it, and the box leaves the screen
source "$(dirname "$0")/lib.bash"

# The box's window, as the X server lists it.
box_shown() { xwininfo -root -tree 2>/dev/null | grep -q '"Pelloran": ()'; }

# The first process whose parent is $1 (from /proc: procps may not be installed).
child_of() {
    local stat fields
    for stat in /proc/[0-9]*/stat; do
        read -r -a fields <"$stat" 2>/dev/null || continue
        [[ ${fields[3]} == "$1" ]] && { echo "${fields[0]}"; return 0; }
    done
    return 1
}

# Gone, or a zombie that only waits for its new parent to reap it.
process_gone() {
    local state
    state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 0
    [[ -z $state || $state == Z ]]
}

start_xvfb
prepare_work
rm "$E2E_WORK/images/back.jpg"
for signal in TERM INT KILL; do
    log "SIG$signal"
    start_game
    for ((t = 0; t < 200; t++)); do
        box_shown && break
        game_running || fail "SIG$signal: the game ended before its box showed"
        sleep 0.05
    done
    box_shown || fail "SIG$signal: no error box within 10 s"
    box=$(child_of "$GAME_PID")
    [[ -n $box ]] || fail "SIG$signal: the box has no process of its own"
    kill -"$signal" "$GAME_PID"
    wait_game_exit 10 || fail "SIG$signal: the game still runs 10 s after the signal"
    for ((t = 0; t < 200; t++)); do
        process_gone "$box" && ! box_shown && break
        sleep 0.05
    done
    if ! process_gone "$box"; then
        kill -9 "$box" 2>/dev/null
        fail "SIG$signal: the box's process $box outlived the game"
    fi
    box_shown && fail "SIG$signal: the box is still on the screen"
done
pass
