# Sourced by the scripts that need a private X server: start_xvfb LOGFILE [SCREEN [OPTION...]]
# starts Xvfb on a display it picks itself (-displayfd, so other servers on any display are no
# obstacle), with a screen of SCREEN (1280x1024x24 unless given) and any further options, waits
# until it takes clients, and sets DISPLAY and xvfb_pid. stop_xvfb ends it.

start_xvfb() {
    local log=$1 screen=${2:-1280x1024x24} fifo
    shift $(($# < 2 ? $# : 2))
    fifo=$(mktemp -u "${TMPDIR:-/tmp}/xvfb-fd.XXXXXX")
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$fifo" >"$log" 2>&1 &
    xvfb_pid=$!
    local number=""
    # The server writes its display number once it listens; a server that fails closes the pipe.
    read -r -t 20 number <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$number" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
        return 1
    fi
    export DISPLAY=":$number"
    local _
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}

stop_xvfb() {
    if [ -n "${xvfb_pid:-}" ]; then
        kill -TERM "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    fi
}
