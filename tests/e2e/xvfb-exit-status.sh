#!/usr/bin/env bash
# The exit status of the built program for each way it ends, with real keystrokes and clicks on a
# private X server: 0 when the learner ends it (Cancel in the folder chooser or the name box, the
# close box, Exit), 1 after a box that ends it on an error (506, 508, 501).
#
#   xvfb-exit-status.sh VANTARO SOURCE_DIR [SCREENSHOT_DIR]
set -euo pipefail
session=xvfb-exit-status
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
private_bus "$0" "$@"

[ $# -ge 2 ] || fail "usage: xvfb-exit-status.sh VANTARO SOURCE_DIR [SCREENSHOT_DIR]"
vantaro=$(realpath "$1")
source_dir=$(realpath "$2")
shots=${3:-${VANTARO_E2E_SHOTS:-$(dirname "$vantaro")/e2e-exit-status}}
fixture=$source_dir/tests/fixtures/e2e/content
[ -x "$vantaro" ] || fail "no program at $vantaro"
[ -d "$fixture" ] || fail "no fixture content at $fixture"

work=$(mktemp -d)
cleanup() {
    stop_session
    rm -rf "$work"
}
trap cleanup EXIT
start_session
export HOME=$work/home
mkdir -p "$HOME"
cp -r "$fixture" "$work/content"

# A data folder of its own for each run; with a learner already known, the run starts with the
# greeting, which Return answers Yes.
run=0
start_run() {
    run=$((run + 1))
    data=$work/run$run
    mkdir -p "$data"
    if [ "${1:-}" = known ]; then
        mkdir -p "$data/data"
        printf 'Ann\r\n 15 \r\n' >"$data/data/user.txt"
    fi
    start_program "$work/run$run.log" "$vantaro" "${content:-$work/content}"
    choose_folder "$data"
    if [ "${1:-}" = known ]; then
        expect_texts Pellwick "Welcome Ann. Is this your name?"
        answer_box Pellwick ""
    fi
}
# The box of an error that ends the program: its text, then OK.
error_box() {
    expect_texts Vantaro "$1"
    answer_box Vantaro ""
}

# --- Cancel in the folder chooser: nothing is made anywhere.
start_program "$work/cancel.log" "$vantaro" "$work/content"
key_in 'Where do you want to store your data\?' Escape
expect_end 0 "Cancel in the folder chooser"
[ ! -e "$HOME/data" ] || fail "a cancelled chooser made a data folder"

# --- Cancel in the name box: no user file.
start_run
answer_box Vantaro ""  # "The disk contains no user data."
key_in Pellwick Escape
expect_end 0 "Cancel in the name box"
[ ! -e "$data/data/user.txt" ] || fail "a cancelled name box wrote the user file"

# --- The close box of the module screen.
start_run known
close_window Vantaro
expect_end 0 "the close box"

# --- Exit on the module screen.
start_run known
expect_texts Vantaro Editing Exit
click_in Vantaro 3720 5160 2055 615
expect_end 0 "Exit"

# --- A content folder without modules.txt: 506, the box of an unexpected error.
content=$work/empty-content
mkdir -p "$content"
start_run known
error_box "Error #506-Unexpected error # 53 occured: File not found"
expect_end 1 "the 506 box"
content=""

# --- A removal list that holds no number: 508 when the unit starts.
mkdir -p "$work/run$((run + 1))/data"
printf 'not a number\r\n' >"$work/run$((run + 1))/data/EditingCommas.skp"
start_run known
click_in Vantaro 840 2760 1215 495
click_in Practice 480 3240 1335 495
error_box "Error #508-Unexpected error # 13 occured: Type mismatch"
expect_end 1 "the 508 box"

# --- A record log that cannot be opened: 501 at the end of the run.
mkdir -p "$work/run$((run + 1))/data/record.txt"
start_run known
click_in Vantaro 840 2760 1215 495
click_in Practice 480 3240 1335 495
fluency=$(wait_window Fluency)
focus "$fluency"
sleep 1.5  # a second counted, so that the run is recorded
access_key s
error_box "Error #501-Unexpected error # 75 occured: Path or file access error"
expect_end 1 "the 501 box"

echo "$session: passed"
