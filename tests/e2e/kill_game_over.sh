# SPDX-License-Identifier: MIT
# kill_game_over.sh -- the game killed at random moments around game over: the best score old or new, whole, and no temporary file past the next start
source "$(dirname "$0")/lib.bash"

ROUNDS=${E2E_KILL_ROUNDS:-20}

# The game must be past its start-up, which reads the best score, before the test looks.
started() {
    start_game
    poll 15 "round $1: the game's window with its cursor" cursor-at 0 0
    park_cursor
    parked
    [[ ! -e $TEMPORARY ]] || fail "round $1: the best-score file's temporary is still there after the start"
}

kill_game() {
    kill -9 "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
    GAME_PID=""
}

start_xvfb
prepare_work
BEST=$E2E_BEST
TEMPORARY="$BEST.tmp"
old_seen=0
new_seen=0
planted=0
for ((round = 1; round <= ROUNDS; round++)); do
    # The score of the game is 0, so game over writes the stored best score again: in the
    # game's own form, where the old file has blanks and a CR LF around it.
    value=$((100 + round))
    old_text=" $value "$'\r'
    new_text="$value"
    printf ' %d \r\n' "$value" >"$BEST"
    # Now and then what a kill between writing and renaming leaves behind.
    if ((round % 4 == 0)); then
        printf '9' >"$TEMPORARY"
        planted=$((planted + 1))
    fi
    started "$round"

    click 3
    if ((round % 5 == 0)); then
        # At the closing click: while the game gives the display back and ends.
        poll 10 "round $round: both banners at rest" banners >/dev/null
        click 1
        delay=$((RANDOM % 60))
    else
        # From the slide through the write of the file to the wait for the closing click.
        delay=$((RANDOM % 650))
    fi
    sleep "$(printf '0.%03d' "$delay")"
    kill_game

    # $(...) drops the line end: compare the rest byte for byte, then the end itself.
    [[ -f $BEST ]] || fail "round $round: the best-score file is gone"
    text=$(cat "$BEST")
    last=$(tail -c 1 "$BEST" | od -An -c | tr -d ' ')
    if [[ $text == "$old_text" && $last == '\n' ]]; then
        old_seen=$((old_seen + 1))
        outcome=old
    elif [[ $text == "$new_text" && $last == '\n' ]]; then
        new_seen=$((new_seen + 1))
        outcome=new
    else
        fail "round $round: killed $delay ms after the click, the best-score file holds '$(od -An -c "$BEST")'"
    fi
    log "round $round: killed $delay ms after the click: the $outcome best score"
done
# The last kill's leftovers, if any, go at one more start.
started $((ROUNDS + 1))
kill_game

log "kills $ROUNDS: old best score $old_seen, new $new_seen, temporary files planted $planted"
((old_seen > 0 && new_seen > 0)) || fail "the kills did not fall on both sides of the write"
pass
