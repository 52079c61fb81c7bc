# SPDX-License-Identifier: MIT
# record_replay.sh -- a session played with --record (moves, a refused move, game over) and then
# replayed by pelloran-replay ends in the same board, score and best score
#
# The refusal is made by refuse_a_move (lib.bash): balls are moved onto both neighbours of an empty
# corner, then another ball is asked to go into that corner.
source "$(dirname "$0")/lib.bash"

REPLAY=$(dirname "$E2E_BIN")/pelloran-replay
RECORDING=$E2E_DIR/game.txt
HOME_DIR=$E2E_DIR/home

start_xvfb
mkdir -p "$E2E_WORK" "$E2E_DIR/data" "$HOME_DIR"
cp -RL "$E2E_SRC/data/images" "$E2E_SRC/data/wavs" "$E2E_DIR/data/"
GAME_ENV=(-u XDG_DATA_HOME "HOME=$HOME_DIR")
SAVED=$(game_path "best score" --data "$E2E_DIR/data")
[[ $SAVED == "$HOME_DIR/"* ]] || fail "the best score is not kept under the player's home: $SAVED"
mkdir -p "$(dirname "$SAVED")"
printf '7\n' >"$SAVED"
show_game --data "$E2E_DIR/data" --record "$RECORDING"
poll 10 "the first frame with the best score 7" score-line 0 7
poll 10 "the first frame" board "$E2E_DIR/board.json" >/dev/null

refuse_a_move "$E2E_DIR/board.json"
cp "$SHOT" "$E2E_DIR/end.ppm"

end_by_player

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
[[ ! -e $E2E_DIR/$(basename "$SAVED") ]] || fail "the replay wrote a best-score file"
pass
