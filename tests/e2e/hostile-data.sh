#!/usr/bin/env bash
# The built program, black-box, on real folders and a private X server, where a file inside
# data is not what it seems: a link to a file outside, or a named pipe, at the user file's old
# replacement name, at the record log and at a removal list. Each gives a box (or, where the
# program no longer uses the name, nothing at all), writes nothing outside data (a marker file
# outside keeps its bytes and its time) and leaves the program answering. Then two programs on
# one data folder: the second says so and ends with status 1; the first goes on, its files whole.
#
#   hostile-data.sh VANTARO SOURCE_DIR
set -euo pipefail

fail() {
    echo "hostile-data: FAILED: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -window root "$work/failure.png" 2>/dev/null &&
        cp "$work/failure.png" "${VANTARO_E2E_SHOTS:-/dev/null}" 2>/dev/null || true
    exit 1
}

[ $# -ge 2 ] || fail "usage: hostile-data.sh VANTARO SOURCE_DIR"
for tool in Xvfb xdotool xdpyinfo xwininfo dbus-run-session; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed (scripts/install-deps.sh installs it)"
# The boxes' texts are read through the accessibility bus, on a session bus of this test's own.
# The accessibility bus keeps its socket in XDG_RUNTIME_DIR (in ~/.cache without it, where a
# second session running at the same time would take it away): a folder of this run's own,
# set before the session bus starts, since the services it starts inherit its environment.
if [ -z "${HOSTILE_DATA_BUS:-}" ]; then
    export HOSTILE_DATA_BUS=1
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    exec timeout -k 5 600 dbus-run-session -- "$0" "$@"
fi
runtime_dir=$XDG_RUNTIME_DIR
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
vantaro=$(realpath "$1")
source_dir=$(realpath "$2")

work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
pids=()
xvfb_pid=""
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work" "$runtime_dir"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# shellcheck source=tests/e2e/xvfb.sh
source "$source_dir/tests/e2e/xvfb.sh"
start_xvfb "$work/xvfb.log" || fail "Xvfb did not start: $(tail -3 "$work/xvfb.log" 2>/dev/null)"
export QT_QPA_PLATFORM=xcb
export LC_ALL=C.UTF-8
# The accessibility registry up before the first program starts, so that the program finds it.
/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0).childCount' 2>>"$work/bus.log" ||
    fail "the accessibility bus did not come up: $(tail -3 "$work/bus.log")"

cp -r "$source_dir/tests/fixtures/e2e/content" "$work/content"
outside=$work/outside
mkdir -p "$outside"
printf 'precious\r\n' >"$outside/marker.txt"
touch -d '2001-02-03 04:05:06' "$outside/marker.txt"

# --- Helpers. Without a window manager there are no title bars: positions are the client area's.

# The visible windows of program $1 whose title (not the icon's name, which is the program's)
# matches the pattern $2 whole.
windows_titled() {
    local pid=$1 title=$2 id
    for id in $(xdotool search --onlyvisible --pid "$pid" --name "^$title\$" 2>/dev/null || true); do
        xdotool getwindowname "$id" 2>/dev/null | grep -qE "^$title\$" && echo "$id"
    done
    return 0
}

# The window of program $1 titled exactly $2, visible within 10 s; prints its id.
wait_window() {
    local pid=$1 title=$2 id
    for _ in $(seq 100); do
        id=$(windows_titled "$pid" "$title" | tail -n 1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for the window \"$title\""
        sleep 0.1
    done
    fail "no window \"$title\" came up within 10 s: the program does not answer"
}

focus() {
    local id=$1
    for _ in $(seq 20); do
        xdotool windowfocus "$id" 2>/dev/null || true
        sleep 0.1
        [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$id" ] && return 0
        sleep 0.1
    done
    fail "window $id does not take the keyboard focus"
}

click_twips() {
    local id=$1 x=$(((2 * $2 + $4) / 30)) y=$(((2 * $3 + $5) / 30))
    xdotool mousemove --window "$id" "$x" "$y" click 1
}

access_key() {
    xdotool key --clearmodifiers "alt+$1"
    sleep 0.6
}

# Waits for a box of program $1 to say $2 (read through the accessibility bus).
expect_box() {
    local pid=$1 want=$2 text
    text=$(timeout 20 /usr/bin/python3 "$source_dir/tests/e2e/box-text.py" "$pid" 10 || true)
    grep -qF -- "$want" <<<"$text" || fail "the box says \"$text\", not \"$want\""
}

# Starts the program on the fixture content; its id in $app.
start_program() {
    "$vantaro" "$work/content" >>"$work/vantaro.log" 2>&1 &
    app=$!
    pids+=("$app")
}

# Chooses the data folder $2 in the folder chooser of program $1.
choose_folder() {
    local pid=$1 folder=$2 chooser
    chooser=$(wait_window "$pid" 'Where do you want to store your data\?')
    focus "$chooser"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$folder"
    sleep 0.3
    # A completion list of the path field may take a Return first, and the focus with it.
    for _ in 1 2 3; do
        xdotool key Return
        for _ in $(seq 20); do
            xwininfo -id "$chooser" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
            sleep 0.1
        done
    done
    fail "the folder chooser stays open"
}

# From the folder chooser to the first frame of the first unit, for Ann who is known there.
start_drill() {
    local pid=$1 folder=$2 welcome form1 form2
    choose_folder "$pid" "$folder"
    welcome=$(wait_window "$pid" 'Pellwick')
    focus "$welcome"
    xdotool key Return
    form1=$(wait_window "$pid" 'Vantaro')
    click_twips "$form1" 840 2760 1215 495
    form2=$(wait_window "$pid" 'Practice')
    click_twips "$form2" 473 2088 1455 495
    sleep 0.3
    click_twips "$form2" 480 3240 1335 495
    fluency=$(wait_window "$pid" 'Fluency')
    focus "$fluency"
}

# Waits up to 10 s for program $1 to end; its exit status in $ended.
wait_end() {
    local pid=$1
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program is still running 10 s after the box that ends it"
    ended=0
    wait "$pid" || ended=$?
}

# A learner folder for Ann with a planted entry: $1 the folder, then the plant's name in data,
# and "link" or "pipe".
learner() {
    local folder=$1 name=$2 kind=$3
    mkdir -p "$folder/data"
    printf 'Ann\r\n 15 \r\n' >"$folder/data/user.txt"
    case $kind in
        link) ln -s "$outside/marker.txt" "$folder/data/$name" ;;
        pipe) mkfifo "$folder/data/$name" ;;
        none) ;;
    esac
}

# Everything outside the data folder that the program could have written: the marker (its
# bytes and time), the content, and the learner's folder beside data.
outside_state() {
    local folder=$1
    {
        stat -c '%n %s %Y' "$outside/marker.txt"
        sha256sum "$outside/marker.txt"
        find "$work/content" "$folder" -path "$folder/data" -prune -o -printf '%p %s %T@\n' | sort
        find "$work/content" -type f -exec sha256sum {} + | sort
    }
}

expect_outside_unchanged() {
    local before=$1 now
    now=$(outside_state "$2")
    [ "$now" = "$before" ] || fail "something outside data changed: $(diff <(echo "$before") <(echo "$now") | head -5)"
}

# --- A link at the user file's old replacement name: the program no longer uses that name.
folder=$work/link-user-new
learner "$folder" user.txt.new link
before=$(outside_state "$folder")
start_program
start_drill "$app" "$folder"
[ -z "$(windows_titled "$app" Vantaro)" ] || fail "a box came up at the unit start"
[ -f "$folder/data/user.txt" ] && [ ! -L "$folder/data/user.txt" ] || fail "user.txt is no plain file any more"
cmp -s "$folder/data/user.txt" <(printf 'Ann\r\n 1 \r\n') || fail "user.txt is $(od -c "$folder/data/user.txt" | head -2)"
expect_outside_unchanged "$before" "$folder"
access_key s
summary=$(wait_window "$app" 'Summary')
click_twips "$summary" 1073 5760 1935 735
wait_end "$app"
echo "hostile-data: a link at user.txt.new: unused, nothing written through it"

# --- A link at the record log: Stop gives the record's box, at once, and the end.
for kind in link; do
    folder=$work/$kind-record
    learner "$folder" record.txt "$kind"
    before=$(outside_state "$folder")
    start_program
    start_drill "$app" "$folder"
    sleep 1.5  # a second counted: a run of none writes no record
    access_key s
    box=$(wait_window "$app" 'Vantaro')
    expect_box "$app" "Error #501-Unexpected error # 75 occured: Path or file access error"
    focus "$box"
    xdotool key Return
    wait_end "$app"
    expect_outside_unchanged "$before" "$folder"
    [ ! -e "$folder/data/record.enc" ] || [ ! -s "$folder/data/record.enc" ] || fail "record.enc was written"
    [ -L "$folder/data/record.txt" ] || fail "the link is gone"
    echo "hostile-data: a $kind at record.txt: the 501 box at once, nothing written outside"
done

# --- A pipe at the record log: nobody is at its other end, so Stop asks for the disk at once;
# the learner takes the pipe away, OK writes the record, and the run's summary shows.
folder=$work/pipe-record
learner "$folder" record.txt pipe
before=$(outside_state "$folder")
start_program
start_drill "$app" "$folder"
sleep 1.5
access_key s
box=$(wait_window "$app" 'Vantaro')
expect_box "$app" "Error #500-Put a floppy disk in the drive"
[ -p "$folder/data/record.txt" ] || fail "the pipe is gone"
rm "$folder/data/record.txt"
focus "$box"
xdotool key Return
summary=$(wait_window "$app" 'Summary')
for _ in $(seq 50); do [ -s "$folder/data/record.enc" ] && break; sleep 0.1; done
[ -f "$folder/data/record.txt" ] && [ "$(grep -c '' "$folder/data/record.txt")" = 1 ] ||
    fail "no record line after the pipe was taken away"
click_twips "$summary" 1073 5760 1935 735
wait_end "$app"
[ "$ended" = 0 ] || fail "Exit ended the program with status $ended"
expect_outside_unchanged "$before" "$folder"
echo "hostile-data: a pipe at record.txt: the 500 box at once, taken away, OK writes the record"

# --- A link or a pipe at the removal list: Remove asks for the disk; Cancel, and the run goes on.
for kind in link pipe; do
    folder=$work/$kind-removal
    learner "$folder" EditingCommas.skp "$kind"
    before=$(outside_state "$folder")
    start_program
    start_drill "$app" "$folder"
    access_key a
    xdotool key --clearmodifiers alt+e
    box=$(wait_window "$app" 'Vantaro')
    expect_box "$app" "Error #507-Put a floppy disk in the drive"
    focus "$box"
    xdotool key Escape
    # The program answers: Stop brings the summary, the record is written.
    focus "$fluency"
    sleep 1.5
    access_key s
    summary=$(wait_window "$app" 'Summary')
    for _ in $(seq 50); do [ -s "$folder/data/record.txt" ] && break; sleep 0.1; done
    [ "$(grep -c '' "$folder/data/record.txt")" = 1 ] || fail "no record line after the cancelled removal"
    click_twips "$summary" 1073 5760 1935 735
    wait_end "$app"
    [ "$ended" = 0 ] || fail "Exit ended the program with status $ended"
    expect_outside_unchanged "$before" "$folder"
    echo "hostile-data: a $kind at the removal list: the 507 box, Cancel, the run goes on"
done

# --- Two programs on one data folder.
folder=$work/shared
learner "$folder" none none
start_program
first=$app
start_drill "$first" "$folder"
start_program
second=$app
choose_folder "$second" "$folder"
box=$(wait_window "$second" 'Vantaro')
expect_box "$second" "This data folder is in use by another Vantaro window."
focus "$box"
xdotool key Return
wait_end "$second"
[ "$ended" = 1 ] || fail "the second program ended with status $ended, not 1"
# The first goes on: a run to its summary, and its files are whole.
focus "$fluency"
access_key a
access_key r
sleep 1
access_key s
summary=$(wait_window "$first" 'Summary')
for _ in $(seq 50); do [ -s "$folder/data/record.enc" ] && break; sleep 0.1; done
cmp -s "$folder/data/user.txt" <(printf 'Ann\r\n 1 \r\n') || fail "the first program's user file is $(od -c "$folder/data/user.txt" | head -2)"
[ "$(grep -c '' "$folder/data/record.txt")" = 1 ] || fail "record.txt holds $(grep -c '' "$folder/data/record.txt") lines"
[ "$(tail -c 2 "$folder/data/record.txt" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the record line is torn"
[ "$(ls -A "$folder/data" | sort | tr '\n' ' ')" = "record.enc record.txt user.txt " ] ||
    fail "the data folder holds: $(ls -A "$folder/data" | tr '\n' ' ')"
click_twips "$summary" 1073 5760 1935 735
wait_end "$first"
[ "$ended" = 0 ] || fail "the first program ended with status $ended after Exit"
echo "hostile-data: two programs on one folder: the second says so and ends with 1; the first's files are whole"

echo "hostile-data: passed"
