# SPDX-License-Identifier: MIT
# desktop_pointer_fluxbox.sh -- desktop_pointer.sh under fluxbox: the pointer leaves the game's window freely, drags its title bar and clicks another program, and the arrow is under it when it comes back
E2E_WM=fluxbox
source "$(dirname "$0")/desktop_pointer.sh"
