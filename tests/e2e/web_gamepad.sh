# SPDX-License-Identifier: MIT
# web_gamepad.sh -- in the browser the page listens for gamepads only while its Gamepad button is
# on (a page that listens makes the browser look for pads all the time); the choice outlasts a
# reload, and the game plays on after it is turned off
source "$(dirname "$0")/web_lib.bash"

play gamepad 3
log "no gamepad listener until the button is on; on after a reload; none once it is off"
pass
