# record_replay.sh -- a session played with --record (moves, a refused move, game over) and then
# replayed by pelloran-replay ends in the same board, score and best score
#
# The refusal is made as in refused_move.sh: balls are moved onto both neighbours of an empty
# corner, then another ball is asked to go into that corner.
source "$(dirname "$0")/lib.bash"

REPLAY=$(dirname "$E2E_BIN")/pelloran-replay
RECORDING=$E2E_DIR/game.txt
HOME_DIR=$E2E_DIR/home
SAVED=$HOME_DIR/.local/share/pelloran/hdat.dat

# select CELL JSON: clicks the ball at CELL and waits until it is drawn enlarged; saves that board.
select_ball() {
    move_to_cell "$1"
    click 1
    park_cursor
    poll 10 "the ball at cell $1 selected" selected "$1" "$2"
}

start_xvfb
mkdir -p "$E2E_WORK" "$E2E_DIR/data" "$(dirname "$SAVED")"
cp -RL "$E2E_SRC/data/images" "$E2E_SRC/data/wavs" "$E2E_DIR/data/"
printf '7\n' >"$SAVED"
GAME_ENV=(-u XDG_DATA_HOME "HOME=$HOME_DIR")
start_game --data "$E2E_DIR/data" --record "$RECORDING"
poll 15 "the game's window with its cursor" cursor-at 0 0
park_cursor
parked
poll 10 "the first frame with the best score 7" score-line 0 7
poll 10 "the first frame" board "$E2E_DIR/board.json" >/dev/null

refused=""
for step in 1 2 3 4 5 6; do
    plan=$(check plan-block - "$E2E_DIR/board.json") || fail "no way to shut in a corner: $plan"
    read -r what from to <<<"$plan"
    if [[ $what == refuse ]]; then
        log "corner $to is shut in; asking the ball at cell $from to go there"
        select_ball "$from" "$E2E_DIR/selected.json"
        move_to_cell "$to"
        click 1
        park_cursor
        parked
        stays 1 "the refused move" unchanged "$E2E_DIR/selected.json" "$from" >/dev/null
        refused=yes
        break
    fi
    log "step $step: moving the ball at cell $from to cell $to"
    select_ball "$from" "$E2E_DIR/selected.json"
    move_to_cell "$to"
    click 1
    park_cursor
    poll 10 "the ball arrived at cell $to" after-move "$E2E_DIR/selected.json" "$from" "$to" \
        "$E2E_DIR/board.json" >/dev/null
done
[[ -n $refused ]] || fail "no corner could be shut in within six moves"
cp "$SHOT" "$E2E_DIR/end.ppm"

click 3
poll 10 "both banners at rest" banners
click 1
wait_game_exit 10 || fail "the game did not end within 10 s of the closing click"
[[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS after the closing click, expected 0"

[[ $(sed -n 2p "$RECORDING") =~ ^seed\ [0-9]+$ ]] || fail "the recording's second line: $(sed -n 2p "$RECORDING")"
[[ $(sed -n 3p "$RECORDING") == "hiscore 7" ]] || fail "the recording's third line: $(sed -n 3p "$RECORDING")"
log "the recording holds $(grep -c '^mouse ' "$RECORDING") reads of the mouse"

(cd "$E2E_DIR" && "$REPLAY" --data "$E2E_DIR/data" "$RECORDING") >"$E2E_DIR/replay.out" 2>&1 ||
    fail "pelloran-replay failed: $(tail -n 3 "$E2E_DIR/replay.out")"
[[ $(tail -n 1 "$E2E_DIR/replay.out") == '{"end": "game over", "message": ""}' ]] ||
    fail "the replay did not end in game over: $(tail -n 1 "$E2E_DIR/replay.out")"
check state-matches "$E2E_DIR/end.ppm" "$E2E_DIR/replay.out" ||
    fail "the replay's last state is not what the screen showed before game over"
score=$(grep '^{"iteration"' "$E2E_DIR/replay.out" | tail -n 1 | sed 's/.*"score": \([0-9]*\).*/\1/')
best=$((score > 7 ? score : 7))
[[ $(tr -d ' \t\r\n' <"$SAVED") == "$best" ]] ||
    fail "the game saved '$(cat "$SAVED")', the replay's best score is $best"
[[ ! -e $E2E_DIR/hdat.dat ]] || fail "the replay wrote a best-score file"
pass
