# SPDX-License-Identifier: MIT
# lib.bash -- shared steps of the end-to-end tests: a private X server, the game in a fresh folder, mouse and screenshots
#
# Sourced by every tests/e2e/*.sh, which is run as: bash SCRIPT PELLORAN_BINARY SOURCE_DIR (for example
# `bash tests/e2e/move.sh build/pelloran .`); every .sh here is a test of its own, so this file is not one.
# Whatever happens, the game and the X server started here are stopped when the script ends. The
# test's folder (screenshots, the game's output, the X server's log) is removed after a pass and kept
# after a failure, or always with E2E_KEEP=1.

set -u

E2E_BIN=$(realpath "${1:?usage: $0 PELLORAN_BINARY SOURCE_DIR}")
E2E_SRC=$(realpath "${2:?usage: $0 PELLORAN_BINARY SOURCE_DIR}")
E2E_NAME=$(basename "$0" .sh)
# A test that runs the game or a desktop as another user (setpriv) needs every folder above the
# program and the sources to let that user through: a clone made in a private folder (mktemp -d)
# is opened for passing through, nothing more.
if [[ $(id -u) == 0 ]]; then
    for e2e_up in "$E2E_SRC" "$(dirname "$E2E_BIN")"; do
        while [[ $e2e_up != / ]]; do
            chmod o+x "$e2e_up" 2>/dev/null
            e2e_up=$(dirname "$e2e_up")
        done
    done
    unset e2e_up
fi
E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/pelloran-e2e-$E2E_NAME.XXXXXX")
E2E_CHECK="$E2E_SRC/tests/e2e/check.py"
source "$(dirname "${BASH_SOURCE[0]}")/display.bash"
export E2E_REF="$E2E_DIR/ref"   # check.py keeps its converted copies of the pictures here
export E2E_PICTURES="$E2E_SRC/data/images"

XVFB_PID=""
WM_PID=""
PULSE_PID=""
RECORDER_PID=""
WESTON_PID=""
GAME_PID=""
GAME_STATUS=""
E2E_OK=0
SHOT="$E2E_DIR/shot.ppm"
SHOT_COUNT=0

# The X server's screen, and where on it the game's 640 x 480 picture sits (WIDTHxHEIGHT+X+Y);
# screenshots are cut to that place and brought back to 640 x 480 for check.py.
E2E_SCREEN=${E2E_SCREEN:-640x480}
E2E_PICTURE=""

# The game's cursor: where the test has put it, in the game's pixels (the game starts it at 0, 0).
CURSOR_X=0
CURSOR_Y=0

# Stops the game, the window manager and the X server, those that run.
stop_all() {
    if [[ -n $GAME_PID ]] && kill -0 "$GAME_PID" 2>/dev/null; then
        {
            kill "$GAME_PID"
            sleep 0.2
            kill -9 "$GAME_PID"
            wait "$GAME_PID"
        } 2>/dev/null
    fi
    GAME_PID=""
    local pid
    if [[ -n $POINTER_PID ]]; then
        kill "$POINTER_PID" 2>/dev/null
        wait "$POINTER_PID" 2>/dev/null
        POINTER_PID=""
    fi
    # A desktop's whole process group: its helpers (a session bus, GNOME's services) go with it.
    if [[ -n $DESKTOP_PID ]] && kill -0 "$DESKTOP_PID" 2>/dev/null; then
        kill -- -"$DESKTOP_PID" 2>/dev/null
        wait "$DESKTOP_PID" 2>/dev/null
        sleep 0.2
        kill -9 -- -"$DESKTOP_PID" 2>/dev/null
    fi
    DESKTOP_PID=""
    DESKTOP=""
    for pid in "$WESTON_PID" "$WM_PID" "$XVFB_PID" "$RECORDER_PID" "$PULSE_PID"; do
        if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        fi
    done
    WM_PID=""
    XVFB_PID=""
    RECORDER_PID=""
    PULSE_PID=""
    WESTON_PID=""
}

e2e_cleanup() {
    local status=$?
    ((status != 0)) && evidence
    stop_all
    if [[ $E2E_OK == 1 && -z ${E2E_KEEP:-} ]]; then
        rm -rf "$E2E_DIR"
    else
        echo "e2e_$E2E_NAME: screenshots, game output and X server log kept in $E2E_DIR" >&2
    fi
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM HUP

# evidence: what a failed test leaves to tell why, written to evidence.txt in the test's folder
# and to stderr, while the game, the window manager and the X server still run: the game's state
# in the kernel and its threads' stacks, its last status line and recording line, the X server's
# clients, the game's window as the server has it (mapped or not, its window manager's
# properties), whether the window manager and the display servers still run, and the last
# screenshot with its mean brightness (0 is black). Every step has a time limit: a server that
# no longer answers is itself the evidence.
E2E_EVIDENCE="$E2E_DIR/evidence.txt"
GAME_ARGS=()
evidence() {
    [[ -e $E2E_EVIDENCE ]] && return 0
    {
        echo "--- evidence at $(date +%T.%N | cut -c1-12), load $(cut -d ' ' -f 1-4 /proc/loadavg)"
        evidence_process game "$GAME_PID"
        [[ -z $GAME_PID && -n $GAME_STATUS ]] && echo "game: ended with status $GAME_STATUS"
        ((${#GAME_ARGS[@]})) && echo "game: options ${GAME_ARGS[*]}"
        evidence_file "status line" --status
        evidence_file recording --record
        if game_running && command -v gdb >/dev/null; then
            echo "game: threads"
            timeout 20 gdb -p "$GAME_PID" -batch -ex "thread apply all bt 12" </dev/null 2>/dev/null |
                grep -E '^(Thread|#)' | cut -c1-160 | head -n 60
        fi
        evidence_process "X server" "$XVFB_PID"
        evidence_process "window manager" "$WM_PID"
        evidence_process weston "$WESTON_PID"
        evidence_process "desktop $DESKTOP" "$DESKTOP_PID"
        local log
        for log in "$E2E_DIR"/{openbox,fluxbox,i3,weston,desktop}.log; do
            [[ -s $log ]] && echo "$(basename "$log"), last lines:" && tail -n 5 "$log" | cut -c1-200
        done
        if [[ -n $XVFB_PID ]] && kill -0 "$XVFB_PID" 2>/dev/null; then evidence_x; fi
        local shot
        for shot in "$SHOT" "$SHOT.screen"; do
            [[ -s $shot ]] || continue
            echo "screenshot $shot (of $SHOT_COUNT): mean $(timeout 10 convert "ppm:$shot" -colorspace gray \
                -format '%[fx:mean]' info: 2>&1)"
        done
    } >"$E2E_EVIDENCE" 2>&1
    cat "$E2E_EVIDENCE" >&2
}

# evidence_process NAME PID: whether it runs, and if so its state and where in the kernel it waits.
evidence_process() {
    [[ -n $2 ]] || return 0
    if ! kill -0 "$2" 2>/dev/null; then
        echo "$1 (pid $2): not running"
        return 0
    fi
    echo "$1 (pid $2): $(sed -n 's/^State:[[:space:]]*//p' "/proc/$2/status"), waiting in" \
        "$(cat "/proc/$2/wchan" 2>/dev/null), $(awk '{print ($14 + $15) / 100}' "/proc/$2/stat") s of processor time"
}

# evidence_file WHAT OPTION: the game's file named after OPTION (--status, --record): its lines and
# the last one.
evidence_file() {
    local k file
    for ((k = 0; k + 1 < ${#GAME_ARGS[@]}; k++)); do
        [[ ${GAME_ARGS[k]} == "$2" ]] || continue
        file=${GAME_ARGS[k + 1]}
        [[ $file == /* ]] || file="$E2E_WORK/$file"
        if [[ -f $file ]]; then
            echo "$1: $(wc -l <"$file") lines in $file, the last: $(tail -n 1 "$file" | cut -c1-300)"
        else
            echo "$1: no file $file"
        fi
    done
}

# evidence_x: the X server's clients, its root window's window-manager properties and the game's
# windows: their place, whether they are mapped, their window manager's properties.
evidence_x() {
    echo "X server $DISPLAY:"
    timeout 5 xdpyinfo 2>&1 | grep -E '^(name of display|vendor release|dimensions|  depth of root)' || echo "  xdpyinfo: no answer"
    echo "clients that name their command:"
    timeout 5 xlsclients -a 2>&1 | head -n 10
    echo "top-level windows:"
    timeout 5 xwininfo -root -children 2>&1 | grep -E '^ +0x' | cut -c1-160 | head -n 20
    timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK _NET_ACTIVE_WINDOW _NET_CLIENT_LIST _NET_WORKAREA 2>&1
    local id
    for id in $(timeout 5 xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Pelloran".*/\1/p' | head -n 3); do
        echo "the game's window $id:"
        timeout 5 xwininfo -id "$id" 2>&1 | grep -E 'Absolute|Width|Height|Map State|Override'
        timeout 5 xwininfo -id "$id" -children 2>&1 | grep -E 'Parent window'
        timeout 5 xprop -id "$id" WM_STATE _NET_WM_STATE _NET_FRAME_EXTENTS _NET_WM_DESKTOP WM_HINTS 2>&1 | cut -c1-160
    done
}

log() { echo "[$E2E_NAME $(date +%T.%N | cut -c1-12)] $*"; }

fail() {
    echo "FAIL ($E2E_NAME): $*" >&2
    if [[ -s $E2E_DIR/game.err ]]; then
        echo "--- game stderr:" >&2
        tail -n 20 "$E2E_DIR/game.err" >&2
    fi
    exit 1
}

pass() {
    E2E_OK=1
    log "PASS"
    exit 0
}

check() { python3 "$E2E_CHECK" "$@"; }

# Starts Xvfb of E2E_SCREEN (with E2E_XVFB_ARGS) on a free display and exports DISPLAY
# (tests/e2e/display.bash does it, for the benchmarks too).
start_xvfb() {
    command -v xdotool >/dev/null || fail "xdotool is not installed"
    display_start_xvfb "$E2E_SCREEN" "$E2E_DIR/xvfb.log" ${E2E_XVFB_ARGS[@]+"${E2E_XVFB_ARGS[@]}"} ||
        fail "$DISPLAY_ERROR"
    XVFB_PID=$DISPLAY_XVFB_PID
    log "Xvfb $E2E_SCREEN on $DISPLAY (pid $XVFB_PID)"
    picture_in 0 0 "${E2E_SCREEN%x*}" "${E2E_SCREEN#*x}"
}

# start_window_manager [NAME]: starts openbox (or NAME: fluxbox, i3) on the X server and waits
# until it takes requests (tests/e2e/display.bash says why openbox is waited for so long).
start_window_manager() {
    display_start_wm "${1:-openbox}" "$E2E_DIR"
    local started=$?
    WM_PID=$DISPLAY_WM_PID
    ((started == 0)) || fail "$DISPLAY_ERROR"
}

# Starts weston on the X server, drawing with pixman (no graphics card), its output as large as the
# X screen; its Wayland socket lives in the test's folder. The game is started on it with
# GAME_ENV=("${WAYLAND_GAME_ENV[@]}"): no X display, SDL's Wayland driver. weston sees the X
# pointer's motion as the X server moves it, accelerated unless Xvfb was started with
# E2E_XVFB_ARGS=(-a 1 -t 1).
WAYLAND_GAME_ENV=()
start_weston() {
    command -v weston >/dev/null || fail "weston is not installed"
    local run="$E2E_DIR/wayland" socket="pelloran-wl-${DISPLAY#:}" t
    mkdir -p "$run"
    chmod 700 "$run"
    XDG_RUNTIME_DIR="$run" weston --backend=x11-backend.so --use-pixman --socket="$socket" \
        --width="${E2E_SCREEN%x*}" --height="${E2E_SCREEN#*x}" --idle-time=0 \
        >"$E2E_DIR/weston.log" 2>&1 &
    WESTON_PID=$!
    WAYLAND_GAME_ENV=(-u DISPLAY XDG_RUNTIME_DIR="$run" WAYLAND_DISPLAY="$socket" SDL_VIDEODRIVER=wayland)
    for ((t = 0; t < 200; t++)); do
        if [[ -S $run/$socket ]] && xwininfo -root -tree 2>/dev/null | grep -q '"Weston Compositor'; then
            # Its shell (panel, background) comes up a moment later.
            sleep 1
            return 0
        fi
        kill -0 "$WESTON_PID" 2>/dev/null || break
        sleep 0.05
    done
    fail "weston did not start (see $E2E_DIR/weston.log)"
}

# The Wayland desktops of their own (sway, KWin, GNOME Shell), each headless and drawing without a
# graphics card, run as an unprivileged user (nobody when the test runs as root: a desktop is a
# user's, not root's) in a process group of its own, with its home and runtime folders in the
# test's folder. DESKTOP_AS runs a command as that user beside it; GAME_AS runs the game so, on
# it natively with GAME_ENV=("${DESKTOP_GAME_ENV[@]}") (or through sway's XWayland with
# GAME_ENV=("${SWAY_X11_GAME_ENV[@]}")). Screenshots come from the desktop from then on, keys
# from desktop_key; E2E_SCREEN becomes its output's size.
DESKTOP=""
DESKTOP_PID=""
DESKTOP_DIR="$E2E_DIR/desktop"
DESKTOP_AS=()
DESKTOP_GAME_ENV=()
DESKTOP_SCALE=1
SWAY_X11_GAME_ENV=()
DESKTOP_PYTHON=/usr/bin/python3  # Debian's own, with python3-dbus

# desktop_user NAME: a fresh folder for the desktop and the user it runs as; sets GAME_AS.
desktop_user() {
    local tool user=()
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
    rm -rf "$DESKTOP_DIR"
    mkdir -p "$DESKTOP_DIR/home" "$DESKTOP_DIR/runtime"
    chmod 700 "$DESKTOP_DIR/runtime"
    if [[ $(id -u) == 0 ]]; then
        chmod 711 "$E2E_DIR"
        mkdir -p "$E2E_CONFIG"
        chown -R nobody:nogroup "$DESKTOP_DIR" "$E2E_WORK" "$E2E_CONFIG"
        user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    GAME_AS=(${user[@]+"${user[@]}"} env HOME="$DESKTOP_DIR/home" XDG_RUNTIME_DIR="$DESKTOP_DIR/runtime")
}

# desktop_launch SCRIPT: runs the shell commands SCRIPT as the desktop's user in a session of its
# own (its log desktop.log); DESKTOP_PID is that session's leader, and its process group.
desktop_launch() {
    printf '%s\n' "$1" >"$DESKTOP_DIR/start.sh"
    (
        cd "$DESKTOP_DIR" && exec setsid env -u DISPLAY -u WAYLAND_DISPLAY "${GAME_AS[@]}" \
            bash "$DESKTOP_DIR/start.sh" >"$E2E_DIR/desktop.log" 2>&1
    ) &
    DESKTOP_PID=$!
}

# desktop_up DESCRIPTION CONDITION...: waits up to 20 s for the command CONDITION to succeed while
# the desktop runs.
desktop_up() {
    local what=$1 t
    shift
    for ((t = 0; t < 400; t++)); do
        "$@" && return 0
        kill -0 "$DESKTOP_PID" 2>/dev/null || break
        sleep 0.05
    done
    fail "$what did not start (see $E2E_DIR/desktop.log)"
}

# start_sway WIDTHxHEIGHT [SCALE]: sway on its headless back end drawing with pixman, one output of
# that many pixels at that scale (1 unless given), XWayland on, no bar; grim takes its
# screenshots, wtype presses its keys.
start_sway() {
    local size=$1 scale=${2:-1} socket=""
    desktop_user sway grim wtype Xwayland
    printf '%s\n' "output HEADLESS-1 mode $size position 0 0 scale $scale" "xwayland enable" \
        "default_border normal" "exec echo \$DISPLAY >$DESKTOP_DIR/x-display" >"$DESKTOP_DIR/config"
    desktop_launch "WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 exec sway -c $DESKTOP_DIR/config"
    sway_socket() {
        socket=$(cd "$DESKTOP_DIR/runtime" && ls wayland-[0-9] 2>/dev/null | head -n 1)
        [[ -n $socket && -s $DESKTOP_DIR/x-display ]]
    }
    desktop_up sway sway_socket
    DESKTOP=sway
    desktop_ready "$size" "$socket" "$scale"
    SWAY_X11_GAME_ENV=(-u WAYLAND_DISPLAY DISPLAY="$(cat "$DESKTOP_DIR/x-display")" SDL_VIDEODRIVER=x11)
}

# start_kwin WIDTHxHEIGHT [SCALE]: KWin on its virtual back end (Mesa's software rasteriser), one
# output of that many pixels at that scale (1 unless given), its own session bus, its screenshot
# interface and fake input open to the test's tools.
start_kwin() {
    local size=$1 scale=${2:-1}
    desktop_user kwin_wayland dbus-run-session
    # kwin_wayland carries a file capability that an unprivileged user in a container may not be
    # given: a copy without it runs all the same.
    cp /usr/bin/kwin_wayland "$DESKTOP_DIR/kwin_wayland"
    chmod 755 "$DESKTOP_DIR/kwin_wayland"
    desktop_launch "exec dbus-run-session bash -c 'echo \$DBUS_SESSION_BUS_ADDRESS >$DESKTOP_DIR/bus
        QT_QPA_PLATFORM=offscreen KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 \
        exec $DESKTOP_DIR/kwin_wayland --virtual --no-lockscreen --no-global-shortcuts --no-kactivities \
        --width $((${size%x*} / scale)) --height $((${size#*x} / scale)) --scale $scale --socket wayland-kwin'"
    kwin_answers() {
        [[ -S $DESKTOP_DIR/runtime/wayland-kwin && -s $DESKTOP_DIR/bus ]] &&
            "${GAME_AS[@]}" WAYLAND_DISPLAY=wayland-kwin DBUS_SESSION_BUS_ADDRESS="$(cat "$DESKTOP_DIR/bus")" \
                "$DESKTOP_PYTHON" "$E2E_SRC/tests/e2e/desktop.py" kwin-shot "$DESKTOP_DIR/shot.ppm" 2>/dev/null
    }
    desktop_up KWin kwin_answers
    DESKTOP=kwin
    desktop_ready "$size" wayland-kwin "$scale"
}

# start_gnome WIDTHxHEIGHT [SCALE]: GNOME Shell headless with one virtual monitor of that many
# pixels at that scale (1 unless given), its own session bus, PipeWire for the screen cast that
# the remote desktop's pointer goes by, and a private stand-in for the system bus it asks for the
# login manager; the overview it opens with is closed.
start_gnome() {
    local size=$1 scale=${2:-1}
    desktop_user gnome-shell dbus-run-session dbus-daemon pipewire gsettings
    desktop_launch "exec dbus-run-session bash -c 'echo \$DBUS_SESSION_BUS_ADDRESS >$DESKTOP_DIR/bus
        dbus-daemon --session --address=unix:path=$DESKTOP_DIR/runtime/system_bus --nofork --nopidfile &
        pipewire &
        gsettings set org.gnome.desktop.interface scaling-factor $scale
        DBUS_SYSTEM_BUS_ADDRESS=unix:path=$DESKTOP_DIR/runtime/system_bus exec gnome-shell --headless \
        --wayland --no-x11 --virtual-monitor $size --wayland-display=wayland-gnome'"
    gnome_answers() {
        [[ -S $DESKTOP_DIR/runtime/wayland-gnome && -s $DESKTOP_DIR/bus ]] &&
            "${GAME_AS[@]}" WAYLAND_DISPLAY=wayland-gnome DBUS_SESSION_BUS_ADDRESS="$(cat "$DESKTOP_DIR/bus")" \
                "$DESKTOP_PYTHON" "$E2E_SRC/tests/e2e/desktop.py" gnome-shot "$DESKTOP_DIR/shot.png" 2>/dev/null
    }
    desktop_up "GNOME Shell" gnome_answers
    DESKTOP=gnome
    desktop_ready "$size" wayland-gnome
    sleep 2
    desktop_key Escape
}

# desktop_ready WIDTHxHEIGHT SOCKET [SCALE]: the desktop answers on SOCKET; its screen has that
# many pixels, scaled SCALE times (1 unless given).
desktop_ready() {
    DESKTOP_AS=("${GAME_AS[@]}" WAYLAND_DISPLAY="$2")
    [[ -s $DESKTOP_DIR/bus ]] && DESKTOP_AS+=(DBUS_SESSION_BUS_ADDRESS="$(cat "$DESKTOP_DIR/bus")")
    DESKTOP_GAME_ENV=(-u DISPLAY WAYLAND_DISPLAY="$2" SDL_VIDEODRIVER=wayland)
    E2E_SCREEN=$1
    DESKTOP_SCALE=${3:-1}
    picture_in 0 0 "${1%x*}" "${1#*x}"
    log "$DESKTOP $1 (pid $DESKTOP_PID) on $2"
}

# desktop_key KEY (alt+Return, Escape, F11, as xdotool names them): the key pressed on the desktop: by
# wtype on sway's virtual keyboard (after a pause, so that the game has the keyboard first), by
# KWin's fake input, by mutter's remote desktop; with SWAY_X11_KEYS=1 through sway's XWayland's
# own test extension with xdotool instead, since wtype's keys never reached an X client under
# XWayland in our runs.
SWAY_X11_KEYS=0
desktop_key() {
    local key=$1 args codes syms
    case $DESKTOP in
        sway)
            if [[ $SWAY_X11_KEYS == 1 ]]; then
                "${DESKTOP_AS[@]}" DISPLAY="$(cat "$DESKTOP_DIR/x-display")" xdotool key "$key"
                return
            fi
            args=(-k "$key")
            [[ $key == alt+* ]] && args=(-M alt -k "${key#alt+}" -m alt)
            "${DESKTOP_AS[@]}" wtype -s 300 "${args[@]}"
            ;;
        kwin)
            # evdev's codes: left Alt 56, Enter 28, Escape 1, F11 87.
            codes=${key/alt+/56+}
            codes=${codes/Return/28}
            codes=${codes/Escape/1}
            codes=${codes/F11/87}
            "${DESKTOP_AS[@]}" "$DESKTOP_PYTHON" "$E2E_SRC/tests/e2e/desktop.py" kwin-keys "$codes"
            ;;
        gnome)
            # X's key symbols: Alt_L, Return, Escape; F11 by its evdev code.
            syms=${key/alt+/ffe9+}
            syms=${syms/Return/ff0d}
            syms=${syms/Escape/ff1b}
            syms=${syms/F11/k87}
            "${DESKTOP_AS[@]}" "$DESKTOP_PYTHON" "$E2E_SRC/tests/e2e/desktop.py" gnome-keys "$syms"
            ;;
        *) fail "desktop_key: no desktop of the test's own" ;;
    esac
}

# desktop_point X Y [click]: the desktop's own pointer onto the screen's pixel (X, Y), then a left
# click there when asked: by a pointer of the test's own (desktop.py pointer), made at the first
# call and kept until the desktop stops. Returns once the desktop has it.
POINTER_PID=""
POINTER_DONE=0
desktop_point() {
    local t fifo=$DESKTOP_DIR/pointer.fifo done=$DESKTOP_DIR/pointer.done
    if [[ -z $POINTER_PID ]] || ! kill -0 "$POINTER_PID" 2>/dev/null; then
        rm -f "$fifo" "$done"
        mkfifo "$fifo"
        [[ $(id -u) == 0 ]] && chown nobody:nogroup "$fifo"
        "${DESKTOP_AS[@]}" E2E_SCREEN="$E2E_SCREEN" E2E_DESKTOP_SCALE="$DESKTOP_SCALE" "$DESKTOP_PYTHON" "$E2E_SRC/tests/e2e/desktop.py" \
            pointer "$DESKTOP,$fifo,$done" 2>>"$E2E_DIR/pointer.log" &
        POINTER_PID=$!
        POINTER_DONE=0
        for ((t = 0; t < 200; t++)); do
            [[ -s $done ]] && break
            kill -0 "$POINTER_PID" 2>/dev/null || fail "no pointer on $DESKTOP: $(tail -n 1 "$E2E_DIR/pointer.log")"
            sleep 0.05
        done
        [[ -s $done ]] || fail "no pointer on $DESKTOP within 10 s"
    fi
    echo "$1 $2${3:+ click}" >"$fifo"
    POINTER_DONE=$((POINTER_DONE + 1))
    for ((t = 0; t < 200; t++)); do
        (($(cat "$done" 2>/dev/null || echo 0) >= POINTER_DONE)) && return 0
        sleep 0.05
    done
    fail "the pointer on $DESKTOP did not move within 10 s"
}

# desktop_shot OUT.ppm: the desktop's whole screen.
desktop_shot() {
    case $DESKTOP in
        sway) "${DESKTOP_AS[@]}" grim -t ppm "$DESKTOP_DIR/shot.ppm" && cp "$DESKTOP_DIR/shot.ppm" "$1" ;;
        kwin)
            "${DESKTOP_AS[@]}" "$DESKTOP_PYTHON" "$E2E_SRC/tests/e2e/desktop.py" kwin-shot "$DESKTOP_DIR/shot.ppm" &&
                cp "$DESKTOP_DIR/shot.ppm" "$1"
            ;;
        gnome)
            "${DESKTOP_AS[@]}" "$DESKTOP_PYTHON" "$E2E_SRC/tests/e2e/desktop.py" gnome-shot "$DESKTOP_DIR/shot.png" &&
                convert "png:$DESKTOP_DIR/shot.png" -depth 8 "ppm:$1"
            ;;
    esac
}

# window_picture FACTOR: waits up to 10 s for the picture enlarged FACTOR times in a window wholly
# on the output (the desktop or the window's frame around it, not full screen's black), its middle
# within a few pixels of the output's across and within a title bar's height of it down; makes
# that place E2E_PICTURE.
window_picture() {
    local k=$1 deadline=$((SECONDS + 10)) out="" w=${E2E_SCREEN%x*} h=${E2E_SCREEN#*x} x y dx dy
    while true; do
        if screenshot && out=$(check find-picture "$SHOT.screen" "$E2E_DIR/ref.ppm" "$k" 2>&1) &&
            [[ $out =~ ^[0-9]+x[0-9]+\+([0-9]+)\+([0-9]+)$ ]]; then
            x=${BASH_REMATCH[1]} y=${BASH_REMATCH[2]}
            dx=$((2 * x + 640 * k - w)) dy=$((2 * y + 480 * k - h))
            if check black-around "$SHOT.screen" "$out" >/dev/null 2>&1; then
                out="the picture at $out is still full screen"
            elif ((x + 640 * k > w || y + 480 * k > h)); then
                out="the picture at $out runs off the $E2E_SCREEN output"
            elif ((dx * dx > 64 || dy * dy > 80 * 80)); then
                out="the picture at $out is not in the middle of the $E2E_SCREEN output"
            else
                log "the picture in a window at $out"
                E2E_PICTURE=$out
                return 0
            fi
        fi
        game_running || fail "the game ended (status $GAME_STATUS)"
        ((SECONDS < deadline)) || fail "the picture enlarged $k times in a window: $out"
        sleep 0.2
    done
}

# full_screen: waits up to 20 s for the picture in its full-screen place $FULL with black all
# around (a desktop's own banner, such as GNOME's at its start, may lie over it for seconds).
full_screen() {
    local deadline=$((SECONDS + 20)) out=""
    E2E_PICTURE=$FULL
    until screenshot && out=$(check black-around "$SHOT.screen" "$FULL" 2>&1); do
        game_running || fail "the game ended (status $GAME_STATUS)"
        ((SECONDS < deadline)) || fail "the picture full screen at $FULL: $out"
        sleep 0.2
    done
}

# ends_at_escape: Escape twice (the first asks) ends the game with status 0 and nothing on
# stderr.
ends_at_escape() {
    desktop_key Escape
    sleep 0.5
    desktop_key Escape
    wait_game_exit 10 || fail "the game did not end within 10 s of Escape"
    [[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS after Escape, expected 0"
    [[ ! -s $E2E_DIR/game.err ]] || fail "the game wrote on stderr: $(head -n 3 "$E2E_DIR/game.err")"
}

# ended LABEL: the player ends the game with Escape twice (X11's keys); status 0. What the game
# wrote on stderr is left to the test.
ended() {
    xdotool key Escape
    sleep 0.3
    xdotool key Escape
    wait_game_exit 10 || fail "$1: the game did not end within 10 s of Escape twice"
    [[ $GAME_STATUS == 0 ]] || fail "$1: exit status $GAME_STATUS, expected 0"
}

# Starts a sound server of the test's own: PulseAudio with one null sink ("null", its monitor
# "null.monitor") and a socket in the test's folder, which PULSE_SERVER names from then on. It runs
# as whoever runs the test, root included, with its runtime and home folders in the test's folder.
start_sound_server() {
    command -v pulseaudio >/dev/null || fail "pulseaudio is not installed"
    local dir="$E2E_DIR/pulse" t
    mkdir -p "$dir/run" "$dir/home"
    chmod 700 "$dir/run"
    printf '%s\n' "load-module module-null-sink sink_name=null rate=44100 channels=2" \
        "set-default-sink null" \
        "load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/socket" >"$dir/server.pa"
    XDG_RUNTIME_DIR="$dir/run" HOME="$dir/home" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
        --system=false --log-target=stderr -F "$dir/server.pa" >"$E2E_DIR/pulse.log" 2>&1 &
    PULSE_PID=$!
    export PULSE_SERVER="unix:$dir/socket"
    for ((t = 0; t < 100; t++)); do
        pactl info >/dev/null 2>&1 && return 0
        kill -0 "$PULSE_PID" 2>/dev/null || break
        sleep 0.1
    done
    fail "the sound server did not start (see $E2E_DIR/pulse.log)"
}

# record_sink OUT.raw: records the sound server's null sink into OUT.raw (raw 16-bit stereo at
# 44.1 kHz) from now on, in the background (RECORDER_PID), and waits up to 20 s for its first
# tenth of a second. The null sink idles in blocks of two seconds, and a stream that starts
# meanwhile waits for the block's end: the recording, asking for little latency, keeps the sink
# awake, once its samples flow.
record_sink() {
    local deadline=$((SECONDS + 20))
    : >"$1"
    parec --device=null.monitor --raw --format=s16le --rate=44100 --channels=2 --latency-msec=40 \
        >"$1" 2>"$E2E_DIR/parec.log" &
    RECORDER_PID=$!
    while (($(stat -c %s "$1") < 44100 * 4 / 10)); do
        kill -0 "$RECORDER_PID" 2>/dev/null || fail "parec ended (see $E2E_DIR/parec.log)"
        ((SECONDS < deadline)) || fail "parec recorded nothing of the null sink within 20 s (see $E2E_DIR/parec.log)"
        sleep 0.1
    done
}

# How the game under test shows its frames: E2E_RENDERER, when set, is the SDL_RENDER_DRIVER it
# starts with (opengl, opengles2: a graphics card's renderer, here on Mesa's software
# rasteriser); unset, the game writes into the window's own pixels. E2E_SCALE is its --scale.
E2E_RENDERER=${E2E_RENDERER:-}
E2E_SCALE=${E2E_SCALE:-fit}
# E2E_MOUSE is its --mouse: the tests that count the cursor's steps by relative motion (move_by)
# take the mouse as raw motion; the desktop pointer's own tests say desktop.
E2E_MOUSE=${E2E_MOUSE:-relative}

# picture_in X Y WIDTH HEIGHT: the game shows its picture in that rectangle of the screen: the
# largest area of its shape (fit) or the largest whole factor (whole), centred.
picture_in() {
    local x=$1 y=$2 w=$3 h=$4 k pw ph
    k=$((w / 640 < h / 480 ? w / 640 : h / 480))
    ((k >= 1)) || fail "a $w x $h area is too small for the whole picture"
    pw=$((640 * k)) ph=$((480 * k))
    if [[ $E2E_SCALE == fit ]]; then
        if ((w * 480 >= h * 640)); then
            pw=$((h * 640 / 480)) ph=$h
        else
            pw=$w ph=$((w * 480 / 640))
        fi
    fi
    E2E_PICTURE="${pw}x${ph}+$((x + (w - pw) / 2))+$((y + (h - ph) / 2))"
}

# The game's window as the X server has it: WIDTHxHEIGHT+X+Y of its inside.
game_window_geometry() {
    local id
    id=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Pelloran": (".*/\1/p' | head -n 1)
    [[ -n $id ]] || return 1
    xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w "x" h "+" x "+" y}'
}

# The game's window with the window manager's frame, WIDTHxHEIGHT+X+Y: its inside and the sides
# the window manager says it drew in _NET_FRAME_EXTENTS (left, right, top, bottom).
game_window_frame() {
    local inside id sides l r t b
    inside=$(game_window_geometry) || return 1
    id=$(xdotool search --name '^Pelloran$' | head -n 1)
    sides=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
    IFS=, read -r l r t b <<<"$sides"
    [[ $l$r$t$b =~ ^[0-9]+$ && $inside =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]] || return 1
    echo "$((BASH_REMATCH[1] + l + r))x$((BASH_REMATCH[2] + t + b))+$((BASH_REMATCH[3] - l))+$((BASH_REMATCH[4] - t))"
}

# Waits up to 10 s for the game's window to take a geometry matching the glob pattern $1 (as
# game_window_geometry gives it); leaves the last one seen in $geometry. False when it never did.
wait_for_geometry() {
    local deadline=$((SECONDS + 10))
    while true; do
        geometry=$(game_window_geometry)
        [[ $geometry == $1 ]] && return 0
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# wait_for_resting_geometry PATTERN: as wait_for_geometry, and the window keeps that geometry for
# half a second: the window manager may still be placing it.
wait_for_resting_geometry() {
    local deadline=$((SECONDS + 10)) was="" since=0
    while true; do
        geometry=$(game_window_geometry)
        if [[ $geometry != $1 ]]; then
            was=""
        elif [[ $geometry != "$was" ]]; then
            was=$geometry since=$(now_ms)
        elif (($(now_ms) - since >= 500)); then
            return 0
        fi
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# A fresh working folder for the game: copies of data/images and data/wavs, nothing else. The
# game keeps its best score there too, in $E2E_BEST.
E2E_WORK="$E2E_DIR/work"
prepare_work() {
    mkdir -p "$E2E_WORK"
    cp -RL "$E2E_SRC/data/images" "$E2E_SRC/data/wavs" "$E2E_WORK/"
    E2E_BEST=$(game_path "best score")
    [[ -n $E2E_BEST ]] || fail "the game does not say where it keeps the best score"
}

# start_game [OPTIONS...]: the game ($GAME_BIN, by default the one under test) in $E2E_WORK, its
# environment changed by the words of the array GAME_ENV as env(1) takes them (-u NAME, NAME=VALUE;
# SDL_AUDIODRIVER is dummy and the settings are kept under $E2E_CONFIG unless they say otherwise),
# run under the words of the array GAME_AS when set (setpriv as another user, for example).
GAME_ENV=()
GAME_AS=()
E2E_CONFIG="$E2E_DIR/config"

# game_path WHAT [OPTIONS...]: where the game, started as start_game starts it (in $E2E_WORK,
# or in $E2E_DIR before there is one, with GAME_ENV and OPTIONS), keeps WHAT ("best score",
# "settings") or finds its "pictures and sounds", as the game itself tells (pelloran --paths):
# the tests name none of the game's files themselves.
game_path() {
    local what=$1 bin=${GAME_BIN:-$E2E_BIN} in=$E2E_WORK
    shift
    [[ -d $in ]] || in=$E2E_DIR
    (cd "$in" && env XDG_CONFIG_HOME="$E2E_CONFIG" env ${GAME_ENV[@]+"${GAME_ENV[@]}"} \
        "$bin" --paths "$@") | sed -n "s/^$what: //p"
}

# The game's player has played before, unless a test takes the settings away: a newcomer's
# greeting stays over the picture for its first seconds.
E2E_SETTINGS=$(game_path settings --data "$E2E_SRC/data")
[[ -n $E2E_SETTINGS ]] || fail "the game does not say where it keeps the settings"
mkdir -p "$(dirname "$E2E_SETTINGS")"
echo played=yes >"$E2E_SETTINGS"
start_game() {
    local bin=${GAME_BIN:-$E2E_BIN} word
    [[ -x $bin ]] || fail "no game binary at $bin"
    FOLLOWING=0
    for word in "$@"; do [[ $word == --status ]] && FOLLOWING=1; done
    if ((FOLLOWING)); then
        rm -f "$E2E_STATUS"
        STATUS_OFFSET=0
    fi
    local shows=(-u SDL_RENDER_DRIVER)
    [[ -n $E2E_RENDERER ]] && shows=(SDL_RENDER_DRIVER="$E2E_RENDERER")
    (cd "$E2E_WORK" && exec env -u SDL_VIDEODRIVER "${shows[@]}" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$E2E_CONFIG" env ${GAME_ENV[@]+"${GAME_ENV[@]}"} \
        ${GAME_AS[@]+"${GAME_AS[@]}"} "$bin" --scale "$E2E_SCALE" --mouse "$E2E_MOUSE" "$@" \
        >"$E2E_DIR/game.out" 2>"$E2E_DIR/game.err") &
    GAME_PID=$!
    GAME_ARGS=("$@")
    CURSOR_X=0
    CURSOR_Y=0
    log "game started (pid $GAME_PID) in $E2E_WORK"
}

# With E2E_RENDERER set, the game shows its frames through Mesa's software rasteriser: a
# renderer that could not start would leave it on the window's own pixels unnoticed.
renderer_in_use() {
    [[ -z $E2E_RENDERER ]] && return 0
    grep -q '/swrast_dri\.so' "/proc/$GAME_PID/maps" 2>/dev/null ||
        fail "the game does not show its frames through $E2E_RENDERER on Mesa's software rasteriser"
}

game_running() { [[ -n $GAME_PID ]] && kill -0 "$GAME_PID" 2>/dev/null; }

# The game's status lines: a game started with `--status "$E2E_STATUS"` writes one after every
# frame (its number, its phase: rest, rolling, clearing, banners, click; and the board), and the
# test waits for what the game does instead of for the clock. FOLLOWING says the game under test
# writes them; STATUS_OFFSET is how far they have been read.
E2E_STATUS="$E2E_DIR/status.jsonl"
E2E_STATUS_PY="$E2E_SRC/tests/e2e/status.py"
STATUS_LINE="$E2E_DIR/status-line.json"
FOLLOWING=0
STATUS_OFFSET=0
STATUS_FRAME=0

# wait_status SECONDS DESCRIPTION CONDITION...: waits for a status line, after the last one
# waited for, that meets every condition (status.py: phase=NAME, frame>=N, turn>=N, cursor=X,Y,
# state=FILE of pelloran-replay's lines, last); keeps it in $STATUS_LINE and its frame in
# STATUS_FRAME. Fails the test when the game ends first or the time is up.
wait_status() {
    local seconds=$1 what=$2 out
    shift 2
    if ! out=$(python3 "$E2E_STATUS_PY" wait "$E2E_STATUS" "$STATUS_OFFSET" "$seconds" "$GAME_PID" "$@" \
        2>"$E2E_DIR/status.err"); then
        game_running || wait_game_exit 1
        fail "$what: $(tail -n 1 "$E2E_DIR/status.err" 2>/dev/null)"
    fi
    STATUS_OFFSET=${out%%$'\n'*}
    printf '%s\n' "${out#*$'\n'}" >"$STATUS_LINE"
    STATUS_FRAME=$(sed 's/^{"frame": \([0-9]*\).*/\1/' "$STATUS_LINE")
}

# status_now: the last status line written so far, read now, as wait_status leaves it.
status_now() { wait_status 10 "a status line" last; }

# script_played SECONDS SCRIPT: waits for the turn of the main loop that reads the last mouse
# line of the replay script SCRIPT; from then on the player's mouse is heard.
script_played() {
    wait_status "$1" "the script $(basename "$2") played to its end" "turn>=$(grep -c '^mouse' "$2")"
}

# status_has CONDITION...: the line wait_status left meets every condition.
status_has() { python3 "$E2E_STATUS_PY" check "$STATUS_LINE" "$@"; }

# Waits up to $1 seconds for the game to end; sets GAME_STATUS. Returns 1 if it is still running.
wait_game_exit() {
    local deadline=$((SECONDS + $1))
    while game_running && ((SECONDS < deadline)); do sleep 0.05; done
    game_running && return 1
    wait "$GAME_PID" 2>/dev/null
    GAME_STATUS=$?
    GAME_PID=""
    return 0
}

# Waits up to $1 seconds for the game's error box ("Pelloran") and clicks its OK button, as a
# player would: the box is a top-level window of its own, its one button centred near its bottom.
# Returns at once when the game has already ended.
dismiss_message_box() {
    local deadline=$((SECONDS + $1)) geometry w h x y
    while game_running && ((SECONDS < deadline)); do
        # A long message makes a box wider than the screen: its corner lies left of it.
        geometry=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *0x[0-9a-f]* "Pelloran": () *\([0-9]*x[0-9]*+-\{0,1\}[0-9]*+-\{0,1\}[0-9]*\).*/\1/p' | head -n 1)
        if [[ $geometry =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)$ ]]; then
            w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
            log "closing the message box at $geometry"
            xdotool mousemove $((x + w / 2)) $((y + h - 28)) click 1 2>/dev/null || true
            sleep 0.3
        else
            sleep 0.05
        fi
    done
}

# Takes a screenshot of the game's picture into $SHOT, the whole screen into $SHOT.screen (and keeps
# the last eight pictures for a post-mortem).
screenshot() {
    if [[ -n $DESKTOP ]]; then
        desktop_shot "$SHOT.screen" 2>>"$E2E_DIR/import.log" || return 1
    else
        import -window root -depth 8 "ppm:$SHOT.screen" 2>>"$E2E_DIR/import.log" || return 1
    fi
    convert "ppm:$SHOT.screen" -crop "$E2E_PICTURE" +repage -sample '640x480!' "ppm:$SHOT.tmp" \
        2>>"$E2E_DIR/import.log" || return 1
    mv "$SHOT.tmp" "$SHOT"
    SHOT_COUNT=$((SHOT_COUNT + 1))
    cp "$SHOT" "$E2E_DIR/shot-$((SHOT_COUNT % 8)).ppm"
}

# poll SECONDS DESCRIPTION CHECK-COMMAND [ARGS...]: screenshots until `check.py CHECK-COMMAND SHOT ARGS`
# succeeds, or fails the test with the last report when the deadline passes or the game ends.
poll() {
    local seconds=$1 what=$2 command=$3
    shift 3
    local deadline=$((SECONDS + seconds)) out=""
    while true; do
        if screenshot && out=$(check "$command" "$SHOT" "$@" 2>&1); then
            [[ -n $out ]] && echo "$out"
            return 0
        fi
        if ! game_running; then
            wait_game_exit 1
            echo "$out" >&2
            fail "$what: the game ended (status $GAME_STATUS) before it showed"
        fi
        if ((SECONDS >= deadline)); then
            echo "$out" >&2
            fail "$what: not shown within $seconds s (last screenshot $SHOT)"
        fi
        sleep 0.1
    done
}

# black_around SECONDS DESCRIPTION: screenshots until the screen is black all around the picture
# ($E2E_PICTURE), as full screen shows it, or fails the test with the last report; weston shows
# its panel a moment longer after the game has gone full screen, until its full screen settles.
black_around() {
    local deadline=$((SECONDS + $1)) what=$2 out=""
    until screenshot && out=$(check black-around "$SHOT.screen" "$E2E_PICTURE" 2>&1); do
        game_running || fail "$what: the game ended"
        ((SECONDS < deadline)) || fail "$what: not within $1 s: $out (last screenshot $SHOT.screen)"
        sleep 0.2
    done
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# stays SECONDS DESCRIPTION CHECK-COMMAND [ARGS...]: every screenshot taken for that long (at least
# three) passes `check.py CHECK-COMMAND SHOT ARGS`, and the game keeps running.
stays() {
    local ms=$(($1 * 1000)) what=$2 command=$3
    shift 3
    local start n=0 out
    start=$(now_ms)
    while ((n < 3 || $(now_ms) - start < ms)); do
        screenshot || fail "$what: no screenshot"
        if ! out=$(check "$command" "$SHOT" "$@" 2>&1); then
            echo "$out" >&2
            fail "$what: no longer so in screenshot $SHOT_COUNT"
        fi
        game_running || fail "$what: the game ended"
        n=$((n + 1))
    done
    echo "$out"
}

# point_at X Y: the desktop's pointer onto the screen's pixel that shows the picture's pixel (X, Y)
# ($E2E_PICTURE says where the picture is).
point_at() {
    [[ $E2E_PICTURE =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no picture place: $E2E_PICTURE"
    local w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} px=${BASH_REMATCH[3]} py=${BASH_REMATCH[4]}
    xdotool mousemove $((px + ($1 * w + 639) / 640)) $((py + ($2 * h + 479) / 480))
}

# Moves the game's cursor by relative mouse motion: one motion count is two screen pixels.
# The game clamps the cursor to 0..600, 0..440; so does this bookkeeping. With the desktop's
# pointer (E2E_MOUSE=desktop) the pointer goes straight to where the cursor is to be.
move_by() {
    local dx=$1 dy=$2
    [[ $E2E_MOUSE == desktop ]] || DISPLAY=$DISPLAY xdotool mousemove_relative -- "$dx" "$dy"
    CURSOR_X=$((CURSOR_X + 2 * dx))
    CURSOR_Y=$((CURSOR_Y + 2 * dy))
    ((CURSOR_X < 0)) && CURSOR_X=0
    ((CURSOR_Y < 0)) && CURSOR_Y=0
    ((CURSOR_X > 600)) && CURSOR_X=600
    ((CURSOR_Y > 440)) && CURSOR_Y=440
    [[ $E2E_MOUSE == desktop ]] && point_at "$CURSOR_X" "$CURSOR_Y"
    return 0
}

# Puts the cursor's hot spot at (X, Y) (even numbers) and waits until the screen shows it there.
move_to() {
    local x=$1 y=$2
    move_by $(((x - CURSOR_X) / 2)) $(((y - CURSOR_Y) / 2))
    poll 10 "cursor at ($CURSOR_X, $CURSOR_Y)" cursor-at "$CURSOR_X" "$CURSOR_Y"
}

# The corner where the cursor covers neither the board nor the score line. Not waited for: the
# checks that follow fail, and are polled again, while the cursor still covers what they read.
park_cursor() { move_by 300 220; }
parked() { poll 10 "the cursor parked" cursor-at 600 440 >/dev/null; }

# Puts the hot spot in the middle of board cell I.
move_to_cell() {
    local i=$1
    move_to $((160 + 40 * (i % 9))) $((80 + 40 * (i / 9)))
}

# click [BUTTON]: holds the button (1 left, 3 right) for a tenth of a second.
click() {
    local button=${1:-1}
    xdotool mousedown "$button"
    sleep 0.1
    xdotool mouseup "$button"
}

# end_by_player: the right button, both banners at rest, the closing click, and the game gone
# with status 0 within 10 s. A game that writes status lines is seen waiting for the click
# before the one screenshot of the banners.
end_by_player() {
    click 3
    ((FOLLOWING)) && wait_status 20 "the wait for the closing click" phase=click
    poll 10 "both banners at rest" banners
    click 1
    wait_game_exit 10 || fail "the game did not end within 10 s of the closing click"
    [[ $GAME_STATUS == 0 ]] || fail "exit status $GAME_STATUS after the closing click, expected 0"
}

# The common opening: an X server, a fresh folder, the game, and its first frame with the cursor parked.
# show_game [OPTIONS...]: starts the game and waits for its first frame, the cursor parked. With
# --status among the options the game's status lines say so, without a screenshot: its first
# turn of the main loop, then the cursor in the corner.
show_game() {
    start_game "$@"
    if ((FOLLOWING)); then
        wait_status 20 "the game's first turn" phase=rest 'turn>=1' cursor=0,0
        renderer_in_use
        park_cursor
        wait_status 10 "the cursor parked" cursor=600,440
        return 0
    fi
    poll 15 "the game's window with its cursor" cursor-at 0 0
    renderer_in_use
    park_cursor
    parked
}

open_game() {
    start_xvfb
    prepare_work
    show_game
}

# select_ball CELL JSON [SECONDS]: clicks the ball at CELL and waits (10 s unless told) until it
# is drawn enlarged; saves that board.
select_ball() {
    move_to_cell "$1"
    click 1
    park_cursor
    poll "${3:-10}" "the ball at cell $1 selected" selected "$1" "$2"
}

# refuse_a_move BOARD: a random board seldom holds a cell that the selected ball cannot reach,
# so this makes one: it moves balls onto both neighbours of an empty corner (six moves at the
# most, BOARD kept up to date), then asks another ball to go into that corner and checks that
# the move is refused: board unchanged, the ball still selected.
refuse_a_move() {
    local board=$1 step plan what from to
    for step in 1 2 3 4 5 6; do
        plan=$(check plan-block - "$board") || fail "no way to shut in a corner: $plan"
        read -r what from to <<<"$plan"
        if [[ $what == refuse ]]; then
            log "corner $to is shut in; asking the ball at cell $from to go there"
            select_ball "$from" "$E2E_DIR/selected.json"
            move_to_cell "$to"
            click 1
            park_cursor
            parked
            stays 1 "the refused move: board unchanged, cell $from still selected" \
                unchanged "$E2E_DIR/selected.json" "$from" >/dev/null
            return 0
        fi
        log "step $step"
        make_move "$from" "$to" "$board"
    done
    fail "no corner could be shut in within six moves"
}

# make_move FROM TO [BOARD]: selects the ball at FROM, sends it to the free cell TO and waits
# for its arrival (BOARD, when given, becomes the board after the move).
make_move() {
    log "moving the ball at cell $1 to cell $2"
    select_ball "$1" "$E2E_DIR/selected.json"
    move_to_cell "$2"
    click 1
    park_cursor
    poll 10 "the ball arrived at cell $2" after-move "$E2E_DIR/selected.json" "$1" "$2" ${3:+"$3"} \
        >/dev/null
}
