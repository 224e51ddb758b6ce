#!/usr/bin/env bash
# The built program, black-box, on real folders and a private X server, where a file inside
# data is not what it seems: a link to a file outside, or a named pipe, at the user file's old
# replacement name, at the record log and at a removal list. Each gives a box (or, where the
# program no longer uses the name, nothing at all), writes nothing outside data (a marker file
# outside keeps its bytes and its time) and leaves the program answering. Then two programs on
# one data folder, by the same path and by two (one folder's data a link to the other's): the
# second says so and ends with status 1; the first goes on, its files whole. Last, the chart's
# notes in progress: the program's start leaves the chart's new files be and removes only its
# own left over; the chart writing a note removes only its own that nobody writes any more.
#
#   hostile-data.sh VANTARO SOURCE_DIR   (VANTARO's folder holds chart/vantaro-chart)
set -euo pipefail
session=hostile-data
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"

[ $# -ge 2 ] || fail "usage: hostile-data.sh VANTARO SOURCE_DIR"
for tool in xwininfo dbus-run-session flock; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed (scripts/install-deps.sh installs it)"
# The boxes' texts are read through the accessibility bus, on a session bus of this test's own
# with a runtime folder of its own for the bus's socket (a second session running at the same
# time would take a shared one away).
session_timeout=600
private_bus "$0" "$@"
export QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
vantaro=$(realpath "$1")
source_dir=$(realpath "$2")
chart=$(dirname "$vantaro")/chart/vantaro-chart
[ -x "$chart" ] || fail "no chart at $chart"
shots=${VANTARO_E2E_SHOTS:-$(dirname "$vantaro")/e2e-hostile-data}

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    stop_session
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
start_session

cp -r "$source_dir/tests/fixtures/e2e/content" "$work/content"
outside=$work/outside
mkdir -p "$outside"
printf 'precious\r\n' >"$outside/marker.txt"
touch -d '2001-02-03 04:05:06' "$outside/marker.txt"

# --- Helpers of this test's own: several programs at once, each window sought by its program.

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
wait_window_of() {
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

# Waits for a box of program $1 to say $2 (read through the accessibility bus).
expect_box() {
    local pid=$1 want=$2 text
    text=$(timeout 20 /usr/bin/python3 "$source_dir/tests/e2e/box-text.py" "$pid" 10 || true)
    grep -qF -- "$want" <<<"$text" || fail "the box says \"$text\", not \"$want\""
}

# Starts the program on the fixture content; its id in $app.
start_vantaro() {
    "$vantaro" "$work/content" >>"$work/vantaro.log" 2>&1 &
    app=$!
    pids+=("$app")
}

# Chooses the data folder $2 in the folder chooser of program $1.
choose_data_folder() {
    local pid=$1 folder=$2 chooser
    chooser=$(wait_window_of "$pid" 'Where do you want to store your data\?')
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
    choose_data_folder "$pid" "$folder"
    welcome=$(wait_window_of "$pid" 'Pellwick')
    focus "$welcome"
    xdotool key Return
    form1=$(wait_window_of "$pid" 'Vantaro')
    click_twips "$form1" 840 2760 1215 495
    form2=$(wait_window_of "$pid" 'Practice')
    click_twips "$form2" 473 2088 1455 495
    sleep 0.3
    click_twips "$form2" 480 3240 1335 495
    fluency=$(wait_window_of "$pid" 'Fluency')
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
start_vantaro
start_drill "$app" "$folder"
[ -z "$(windows_titled "$app" Vantaro)" ] || fail "a box came up at the unit start"
[ -f "$folder/data/user.txt" ] && [ ! -L "$folder/data/user.txt" ] || fail "user.txt is no plain file any more"
cmp -s "$folder/data/user.txt" <(printf 'Ann\r\n 1 \r\n') || fail "user.txt is $(od -c "$folder/data/user.txt" | head -2)"
expect_outside_unchanged "$before" "$folder"
access_key s
summary=$(wait_window_of "$app" 'Summary')
click_twips "$summary" 1073 5760 1935 735
wait_end "$app"
echo "hostile-data: a link at user.txt.new: unused, nothing written through it"

# --- A link at the record log: Stop gives the record's box, at once, and the end.
for kind in link; do
    folder=$work/$kind-record
    learner "$folder" record.txt "$kind"
    before=$(outside_state "$folder")
    start_vantaro
    start_drill "$app" "$folder"
    sleep 1.5  # a second counted: a run of none writes no record
    access_key s
    box=$(wait_window_of "$app" 'Vantaro')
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
start_vantaro
start_drill "$app" "$folder"
sleep 1.5
access_key s
box=$(wait_window_of "$app" 'Vantaro')
expect_box "$app" "Error #500-Put a floppy disk in the drive"
[ -p "$folder/data/record.txt" ] || fail "the pipe is gone"
rm "$folder/data/record.txt"
focus "$box"
xdotool key Return
summary=$(wait_window_of "$app" 'Summary')
for _ in $(seq 50); do [ -s "$folder/data/record.enc" ] && break; sleep 0.1; done
[ -f "$folder/data/record.txt" ] && [ "$(grep -c '' "$folder/data/record.txt")" = 1 ] ||
    fail "no record line after the pipe was taken away"
click_twips "$summary" 1073 5760 1935 735
wait_end "$app"
[ "$ended" = 0 ] || fail "Exit ended the program with status $ended"
expect_outside_unchanged "$before" "$folder"
echo "hostile-data: a pipe at record.txt: the 500 box at once, taken away, OK writes the record"

# --- A link at the frame log: met as at the record log. A frame marked, Stop: the record line is
# written, then the frame log's open gives the 501 box, and the end.
folder=$work/link-frames
learner "$folder" frames.txt link
before=$(outside_state "$folder")
start_vantaro
start_drill "$app" "$folder"
access_key a
access_key r
sleep 1.5
access_key s
box=$(wait_window_of "$app" 'Vantaro')
expect_box "$app" "Error #501-Unexpected error # 75 occured: Path or file access error"
focus "$box"
xdotool key Return
wait_end "$app"
expect_outside_unchanged "$before" "$folder"
[ "$(grep -c '' "$folder/data/record.txt")" = 1 ] || fail "the record line was not written before the frame log"
[ -L "$folder/data/frames.txt" ] || fail "the link is gone"
echo "hostile-data: a link at frames.txt: the 501 box at once, nothing written outside"

# --- A pipe at the frame log: the 500 box at once; taken away, OK writes the frame line.
folder=$work/pipe-frames
learner "$folder" frames.txt pipe
before=$(outside_state "$folder")
start_vantaro
start_drill "$app" "$folder"
access_key a
access_key w
sleep 1.5
access_key s
box=$(wait_window_of "$app" 'Vantaro')
expect_box "$app" "Error #500-Put a floppy disk in the drive"
[ -p "$folder/data/frames.txt" ] || fail "the pipe is gone"
rm "$folder/data/frames.txt"
focus "$box"
xdotool key Return
summary=$(wait_window_of "$app" 'Summary')
for _ in $(seq 50); do [ -s "$folder/data/frames.txt" ] && break; sleep 0.1; done
[ -f "$folder/data/frames.txt" ] && [ "$(grep -c '' "$folder/data/frames.txt")" = 1 ] ||
    fail "no frame line after the pipe was taken away"
click_twips "$summary" 1073 5760 1935 735
wait_end "$app"
[ "$ended" = 0 ] || fail "Exit ended the program with status $ended"
expect_outside_unchanged "$before" "$folder"
echo "hostile-data: a pipe at frames.txt: the 500 box at once, taken away, OK writes the frame line"

# --- A link or a pipe at the removal list: Remove asks for the disk; Cancel, and the run goes on.
for kind in link pipe; do
    folder=$work/$kind-removal
    learner "$folder" EditingCommas.skp "$kind"
    before=$(outside_state "$folder")
    start_vantaro
    start_drill "$app" "$folder"
    access_key a
    xdotool key --clearmodifiers alt+e
    box=$(wait_window_of "$app" 'Vantaro')
    expect_box "$app" "Error #507-Put a floppy disk in the drive"
    focus "$box"
    xdotool key Escape
    # The program answers: Stop brings the summary, the record is written.
    focus "$fluency"
    sleep 1.5
    access_key s
    summary=$(wait_window_of "$app" 'Summary')
    for _ in $(seq 50); do [ -s "$folder/data/record.txt" ] && break; sleep 0.1; done
    [ "$(grep -c '' "$folder/data/record.txt")" = 1 ] || fail "no record line after the cancelled removal"
    click_twips "$summary" 1073 5760 1935 735
    wait_end "$app"
    [ "$ended" = 0 ] || fail "Exit ended the program with status $ended"
    expect_outside_unchanged "$before" "$folder"
    echo "hostile-data: a $kind at the removal list: the 507 box, Cancel, the run goes on"
done

# --- Two programs on one data folder: by the same path, and by two paths, the second folder's
# data a link to the first one's data (each learner's folder is a folder of its own).
for way in same linked; do
    folder=$work/shared-$way
    learner "$folder" none none
    other=$folder
    if [ "$way" = linked ]; then
        other=$work/shared-$way-link
        mkdir -p "$other"
        ln -s "$folder/data" "$other/data"
    fi
    start_vantaro
    first=$app
    start_drill "$first" "$folder"
    start_vantaro
    second=$app
    choose_data_folder "$second" "$other"
    box=$(wait_window_of "$second" 'Vantaro')
    expect_box "$second" "This data folder is in use by another Vantaro window."
    focus "$box"
    xdotool key Return
    wait_end "$second"
    [ "$ended" = 1 ] || fail "the second program ended with status $ended, not 1 ($way)"
    # The first goes on: a run to its summary, and its files are whole.
    focus "$fluency"
    access_key a
    access_key r
    sleep 1
    access_key s
    summary=$(wait_window_of "$first" 'Summary')
    for _ in $(seq 50); do [ -s "$folder/data/record.enc" ] && break; sleep 0.1; done
    cmp -s "$folder/data/user.txt" <(printf 'Ann\r\n 1 \r\n') || fail "the first program's user file is $(od -c "$folder/data/user.txt" | head -2)"
    [ "$(grep -c '' "$folder/data/record.txt")" = 1 ] || fail "record.txt holds $(grep -c '' "$folder/data/record.txt") lines"
    [ "$(tail -c 2 "$folder/data/record.txt" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the record line is torn"
    [ "$(ls -A "$folder/data" | sort | tr '\n' ' ')" = "frames.txt record.enc record.txt user.txt " ] ||
        fail "the data folder holds: $(ls -A "$folder/data" | tr '\n' ' ')"
    click_twips "$summary" 1073 5760 1935 735
    wait_end "$first"
    [ "$ended" = 0 ] || fail "the first program ended with status $ended after Exit"
    echo "hostile-data: two programs on one folder ($way): the second says so and ends with 1; the first's files are whole"
done

# --- The chart's notes in progress. A chart writing a note holds its new file locked until it is
# the notes (flock stands in for that chart); another chart was killed an hour ago midway, and so
# was a program replacing the user file. The program's start removes only its own left over.
folder=$work/chart-notes
learner "$folder" none none
printf 'old notes\r\n' >"$folder/data/chart.txt"
printf 'phase\tEditing\tCommas\t2026-01-05\tWriting\r\n' >"$folder/data/.chart.txt.Wr1t1n.new"
printf 'phase\tEditing\tCommas\t2026-01-04\tKilled\r\n' >"$folder/data/.chart.txt.K1lled.new"
printf 'Ann\r\n 3 \r\n' >"$folder/data/.user.txt.K1lled.new"
touch -d '1 hour ago' "$folder/data/.chart.txt.Wr1t1n.new" "$folder/data/.chart.txt.K1lled.new" "$folder/data/.user.txt.K1lled.new"
writing=$folder/data/.chart.txt.Wr1t1n.new
cp "$writing" "$work/writing.bytes"
(exec 9<"$writing" && flock -x 9 && exec sleep 600) &
pids+=("$!")
for _ in $(seq 50); do
    flock -n "$writing" true || break
    sleep 0.1
done
flock -n "$writing" true && fail "the stand-in for a chart writing its notes holds no lock"
start_vantaro
start_drill "$app" "$folder"
[ ! -e "$folder/data/.user.txt.K1lled.new" ] || fail "the user file's left-over is still there"
cmp -s "$writing" "$work/writing.bytes" || fail "the start removed the note a chart is writing"
[ -f "$folder/data/.chart.txt.K1lled.new" ] || fail "the start removed a file of the chart's"
sleep 1.5
access_key s
summary=$(wait_window_of "$app" 'Summary')
for _ in $(seq 50); do [ -s "$folder/data/record.enc" ] && break; sleep 0.1; done
click_twips "$summary" 1073 5760 1935 735
wait_end "$app"
[ "$ended" = 0 ] || fail "Exit ended the program with status $ended"
# The next chart to write a note removes the killed chart's left-over, never the one being written.
"$chart" "$folder" --module Editing --unit Commas --add-phase 2026-01-06 Next >"$work/chart.out" 2>&1 ||
    fail "the chart did not write its note: $(cat "$work/chart.out")"
[ ! -e "$folder/data/.chart.txt.K1lled.new" ] || fail "the chart left its killed run's new file"
cmp -s "$writing" "$work/writing.bytes" || fail "the chart removed another chart's note in progress"
grep -q "Next" "$folder/data/chart.txt" || fail "chart.txt holds $(od -c "$folder/data/chart.txt" | head -3)"
echo "hostile-data: the chart's notes in progress: the start keeps them; each program removes only its own left over"

echo "hostile-data: passed"
