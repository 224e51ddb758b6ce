# Sourced by the end-to-end sessions: the program under a private X server, driven by real
# keystrokes and mouse clicks, its windows read over the accessibility bus of a private D-Bus
# session. Without a window manager there are no title bars: positions are the client area's.
#
# The script sets session (its name, for messages), work (a scratch folder it removes) and shots
# (where screenshots go) before it calls start_session; app_pid is the program started last.

e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tests/e2e/xvfb.sh
source "$e2e_dir/xvfb.sh"
xvfb_pid=""
app_pid=""

fail() {
    echo "$session: FAILED: $*" >&2
    # What the screen showed at that moment, for the one who reads the failure.
    if [ -n "${shots:-}" ] && [ -n "${DISPLAY:-}" ] && [ -n "${xvfb_pid:-}" ]; then
        mkdir -p "$shots"
        import -window root "$shots/failure.png" 2>/dev/null && echo "$session: screen at the failure: $shots/failure.png" >&2
    fi
    exit 1
}

# Runs the script again inside a D-Bus session of its own, which ends with it: the accessibility
# bus comes up in it, apart from any other session on the machine. The session's runtime folder,
# where the accessibility bus puts its socket, is its own too, as a desktop session's is (the bus
# takes it from the environment the D-Bus session starts with). Call as: private_bus "$0" "$@".
private_bus() {
    if [ "${VANTARO_E2E_BUS:-}" != "$1" ]; then
        command -v dbus-run-session >/dev/null || { echo "dbus-run-session is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }
        export VANTARO_E2E_BUS=$1
        XDG_RUNTIME_DIR=$(mktemp -d)
        export XDG_RUNTIME_DIR VANTARO_E2E_RUNTIME=$XDG_RUNTIME_DIR
        exec dbus-run-session -- "$@"
    fi
}

stop_session() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null || true
    app_pid=""
    stop_xvfb
    [ -n "${VANTARO_E2E_RUNTIME:-}" ] && rm -rf "$VANTARO_E2E_RUNTIME" || true
}

# The X server, the accessibility registry, and the settings of a fresh machine: Qt's own
# settings (where the folder chooser was last) start empty and the developer's stay untouched.
start_session() {
    local tool
    for tool in Xvfb xdotool import xdpyinfo /usr/bin/python3; do
        command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
    done
    export XDG_CONFIG_HOME=$work/config
    mkdir -p "$XDG_CONFIG_HOME" "$shots"
    # -noreset: the keys bound for typing stay when the last client leaves.
    start_xvfb "$work/xvfb.log" 1280x1024x24 -noreset || fail "Xvfb did not start: $(tail -3 "$work/xvfb.log" 2>/dev/null)"
    export QT_QPA_PLATFORM=xcb
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    export LC_ALL=C.UTF-8
    desktop ready 2>>"$work/bus.log" || fail "the accessibility bus did not come up: $(tail -3 "$work/bus.log")"
    echo "$session: X server on $DISPLAY"
}

desktop() { /usr/bin/python3 "$e2e_dir/desktop.py" "$@"; }

# Types a text into the window that has the focus. A character beyond ASCII needs a key of its own,
# bound with typing_keys before the program starts.
type_text() { desktop type "$1" || fail "could not type \"$1\""; }
typing_keys() { desktop keys "$@" || fail "could not bind keys for: $*"; }

# Starts the program in the background: start_program LOG COMMAND...
start_program() {
    program_log=$1
    shift
    "$@" >"$program_log" 2>&1 &
    app_pid=$!
}

# Waits up to 10 s for the program to end and checks its exit status: expect_end STATUS WHAT.
expect_end() {
    local _ status=0
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the program is still running 10 s after $2"
    wait "$app_pid" || status=$?
    app_pid=""
    [ "$status" = "$1" ] || fail "the program ended with status $status, not $1, after $2: $(tail -5 "$program_log" 2>/dev/null)"
    echo "$session: status $status after $2"
}

# Waits up to 10 s for a visible window whose title is exactly $1; prints its id. Called as
# id=$(wait_window TITLE), so that a failure ends the script (as an argument it would not).
wait_window() {
    local title=$1 id _
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | tail -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$app_pid" 2>/dev/null ||
            fail "the program ended while waiting for the window \"$title\": $(tail -5 "$program_log" 2>/dev/null)"
        sleep 0.1
    done
    fail "no window \"$title\" came up within 10 s"
}

# Waits up to 10 s until no visible window has the title $1.
wait_gone() {
    local _
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the window \"$1\" is still on screen after 10 s"
}

# Gives the keyboard focus to window $1; a window just mapped may need a few tries.
focus() {
    local id=$1 _
    for _ in $(seq 20); do
        xdotool windowfocus "$id" 2>/dev/null || true
        sleep 0.1
        [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$id" ] && return 0
        sleep 0.1
    done
    fail "window $id ($(xdotool getwindowname "$id" 2>/dev/null || true)) does not take the keyboard focus"
}

# Checks that window $1 has the client size $2 x $3 twips (15 twips a pixel).
expect_size() {
    local id=$1 want="$(($2 / 15))x$(($3 / 15))" got
    got=$(xdotool getwindowgeometry "$id" | sed -n 's/^ *Geometry: //p')
    [ "$got" = "$want" ] || fail "window \"$(xdotool getwindowname "$id")\" is $got pixels, not $want"
}

# Clicks the middle of the control at left, top, width, height (twips) in window $1.
click_twips() {
    local id=$1 x=$(((2 * $2 + $4) / 30)) y=$(((2 * $3 + $5) / 30))
    xdotool mousemove --window "$id" "$x" "$y" click 1
}

# The same in the window titled $1, once it is there.
click_in() {
    local id
    id=$(wait_window "$1")
    shift
    click_twips "$id" "$@"
}

# Asks the window titled $1 to close, as its close box does.
close_window() {
    local id
    id=$(wait_window "$1")
    desktop close "$id" || fail "could not close the window \"$1\""
}

# A key in the window titled $1: key_in TITLE KEY.
key_in() {
    local id
    id=$(wait_window "$1")
    focus "$id"
    xdotool key --clearmodifiers "$2"
}

# An access key (Alt and a letter). A button's mnemonic clicks it after a short animation, so the
# next key waits for that click to have happened.
access_key() {
    xdotool key --clearmodifiers "alt+$1"
    sleep 0.6
}

# Types into the folder chooser's path field and chooses: choose_folder PATH. An empty PATH is a
# bare Return: the folder the chooser shows.
choose_folder() {
    local chooser path=$1 _
    chooser=$(wait_window 'Where do you want to store your data\?')
    focus "$chooser"
    if [ -n "$path" ]; then
        xdotool key --clearmodifiers ctrl+a
        type_text "$path"
        sleep 0.3
    fi
    xdotool key Return
    # A completion list of the path field may take the first Return.
    for _ in $(seq 20); do
        xdotool search --onlyvisible --name '^Where do you want' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    focus "$chooser"
    xdotool key Return
}

# Types a text and Return into the box titled $1.
answer_box() {
    local id
    id=$(wait_window "$1")
    focus "$id"
    [ -z "$2" ] || type_text "$2"
    xdotool key Return
}

screenshot() {
    import -window "${2:-root}" "$shots/$1" || fail "could not take the screenshot $1"
    echo "$session: screenshot $shots/$1"
}

# Waits up to 10 s for file $1 to hold exactly the bytes of file $2.
wait_bytes() {
    local _
    for _ in $(seq 100); do
        [ -f "$1" ] && cmp -s "$1" "$2" && return 0
        sleep 0.1
    done
    fail "$(basename "$1") holds $(od -c "$1" 2>/dev/null | head -3 | tr -s ' ' || echo 'nothing'), not $(od -c "$2" | head -3 | tr -s ' ')"
}

# Checks that window $1 shows every text after it, read over the accessibility bus.
expect_texts() { desktop expect "$@" || fail "the window \"$1\" does not show what it should (above)"; }
