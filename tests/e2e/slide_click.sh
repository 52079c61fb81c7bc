# SPDX-License-Identifier: MIT
# slide_click.sh -- a click made during the game-over slide does not end the game after it
source "$(dirname "$0")/lib.bash"

open_game
poll 10 "the first frame" first-frame
click 3
# Well inside the slide, which takes 26 frames (some 0.43 s).
sleep 0.1
click 1
poll 10 "both banners at rest" banners
stays 1 "the banners at rest, the game waiting for its closing click" banners >/dev/null
click 1
wait_game_exit 10 || fail "the game did not end within 10 s of the closing click"
[[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS after the closing click, expected 0"
pass
