# SPDX-License-Identifier: MIT
# display.bash -- the one place that starts a test display: a private Xvfb and, when asked, its window manager
#
# Sourced by tests/e2e/lib.bash, scripts/bench-table and scripts/web-bench, which call the two
# steps below; run as a program by scripts/measure-screen (and anything else that is not bash):
#
#   bash tests/e2e/display.bash [--size WxH] [--wm NAME] DIR [XVFB_ARGUMENT...]
#
# starts Xvfb (and the window manager NAME: openbox, fluxbox, i3) with their logs in DIR, prints
# the display's name (":93") on a line of its own once both take requests, and stays until it is
# sent SIGTERM, when it stops them. Should either fail to start, it says why on stderr and ends
# with status 1 without printing a display.
#
# Each step sets DISPLAY_ERROR and returns 1 when it fails, so that its caller says so its own way.

# display_start_xvfb SIZE LOG [XVFB_ARGUMENT...]: starts Xvfb of SIZE (WxH) on a free display
# between :90 and :140, its output in LOG, and waits until it answers; then exports DISPLAY and
# sets DISPLAY_XVFB_PID. Parallel tests may race for one number: the lock file tells whose server
# answers, and a lost race moves on to the next.
display_start_xvfb() {
    local size=$1 xvfb_log=$2 start=$((RANDOM % 51)) k n t pid
    shift 2
    DISPLAY_XVFB_PID=""
    if ! command -v Xvfb >/dev/null; then
        DISPLAY_ERROR="Xvfb is not installed"
        return 1
    fi
    if ! command -v xprop >/dev/null; then
        DISPLAY_ERROR="xprop is not installed (Debian's x11-utils)"
        return 1
    fi
    for ((k = 0; k < 51; k++)); do
        n=$((90 + (start + k) % 51))
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset "$@" >"$xvfb_log" 2>&1 &
        pid=$!
        for ((t = 0; t < 100; t++)); do
            kill -0 "$pid" 2>/dev/null || break
            if [[ -e /tmp/.X$n-lock && $(tr -d ' \n' </tmp/.X$n-lock 2>/dev/null) == "$pid" ]] &&
                DISPLAY=":$n" xprop -root >/dev/null 2>&1; then
                export DISPLAY=":$n"
                DISPLAY_XVFB_PID=$pid
                return 0
            fi
            sleep 0.05
        done
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    DISPLAY_ERROR="no free X display between :90 and :140 (or Xvfb does not start; see $xvfb_log)"
    return 1
}

# display_start_wm NAME DIR: starts the window manager NAME on $DISPLAY, with a home folder of its
# own for its settings (DIR/wm-home) and its output in DIR/NAME.log, and waits up to 30 s until
# it manages the screen; sets DISPLAY_WM_PID. openbox names itself the screen's manager
# (_NET_SUPPORTING_WM_CHECK) as the first step of its start-up, before it loads its fonts and
# theme (seconds on a fresh machine, whose caches are cold and whose processors are busy); a
# window asked to be shown in that time can stay unshown for good: openbox 3.6 moves the request
# into a queue of its own and then sleeps until some other X event wakes it, and the game waits
# in SDL_ShowWindow for the window to be mapped. So openbox is waited for until it runs its
# start-up command, which it does once it takes requests.
display_start_wm() {
    local wm=$1 dir=$2 deadline=$((SECONDS + 30)) ready args=()
    DISPLAY_WM_PID=""
    if ! command -v "$wm" >/dev/null; then
        DISPLAY_ERROR="$wm is not installed"
        return 1
    fi
    ready="$dir/$wm.ready"
    mkdir -p "$dir/wm-home"
    rm -f "$ready"
    [[ $wm == openbox ]] && args=(--startup "touch '$ready'")
    HOME="$dir/wm-home" "$wm" ${args[@]+"${args[@]}"} >"$dir/$wm.log" 2>&1 &
    DISPLAY_WM_PID=$!
    while true; do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
            [[ $wm != openbox || -e $ready ]]; then
            return 0
        fi
        if ! kill -0 "$DISPLAY_WM_PID" 2>/dev/null; then
            DISPLAY_ERROR="$wm ended as it started (see $dir/$wm.log)"
            return 1
        fi
        if ((SECONDS >= deadline)); then
            DISPLAY_ERROR="$wm did not start within 30 s (see $dir/$wm.log)"
            return 1
        fi
        sleep 0.05
    done
}

# Run as a program: both steps, the display's name, then wait to be told to stop.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -u
    display_size=640x480
    display_wm=""
    while [[ $# -gt 0 ]]; do
        case $1 in
            --size) display_size=$2 && shift 2 ;;
            --wm) display_wm=$2 && shift 2 ;;
            *) break ;;
        esac
    done
    display_dir=${1:?usage: display.bash [--size WxH] [--wm NAME] DIR [XVFB_ARGUMENT...]}
    shift
    display_stop() {
        local pid
        for pid in $DISPLAY_WM_PID $DISPLAY_XVFB_PID; do
            kill "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
        done
    }
    trap 'display_stop; exit 0' TERM INT HUP
    DISPLAY_WM_PID=""
    if ! display_start_xvfb "$display_size" "$display_dir/xvfb.log" "$@" ||
        { [[ -n $display_wm ]] && ! display_start_wm "$display_wm" "$display_dir"; }; then
        echo "display.bash: $DISPLAY_ERROR" >&2
        display_stop
        exit 1
    fi
    echo "$DISPLAY"
    # Until told to stop, or until the X server ends by itself.
    wait "$DISPLAY_XVFB_PID"
    display_stop
fi
