#!/usr/bin/env bash
# Error practice on the built program, on a private X server: a timing with three frames marked
# wrong, Drill Errors on its summary, exactly those three frames, no record line for the practice,
# their P lines in the frame log, and Drill Errors again for the frame still wrong. From the folder
# chooser on, by keyboard alone.
#
#   xvfb-error-practice.sh VANTARO SOURCE_DIR [SCREENSHOT_DIR]
set -euo pipefail
session=xvfb-error-practice
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
private_bus "$0" "$@"

[ $# -ge 2 ] || fail "usage: xvfb-error-practice.sh VANTARO SOURCE_DIR [SCREENSHOT_DIR]"
vantaro=$(realpath "$1")
source_dir=$(realpath "$2")
build_dir=$(dirname "$vantaro")
shots=${3:-${VANTARO_E2E_SHOTS:-$build_dir/e2e-practice-screens}}
fixture=$source_dir/tests/fixtures/e2e/content
[ -x "$vantaro" ] || fail "no program at $vantaro"
[ -d "$fixture" ] || fail "no fixture content at $fixture"

work=$(mktemp -d)
datafolder=$work/learner
cleanup() {
    stop_session
    rm -rf "$work"
}
trap cleanup EXIT
start_session
mkdir -p "$shots" "$datafolder"
rm -f "$shots"/*.png
cp -r "$fixture" "$work/content"

start_program "$work/vantaro.log" "$vantaro" "$work/content"
choose_folder "$datafolder"
answer_box 'Vantaro' ""
answer_box 'Pellwick' "Ann"
wait_gone 'Pellwick'
# The module screen's first button has the focus: Space. On the practice screen, past the four
# time limits and the minutes box to the first unit: Space.
form1=$(wait_window 'Vantaro')
focus "$form1"
sleep 0.3
xdotool key --clearmodifiers space
form2=$(wait_window 'Practice')
focus "$form2"
sleep 0.3
xdotool key --clearmodifiers Tab Tab Tab Tab Tab
xdotool key --clearmodifiers space

# Whether the drill window shows a text among its parts, read over the accessibility bus.
shows() { desktop dump Fluency | grep -qF "$1"; }
# Waits for the question of the frame with that text.
question_is() {
    local _
    for _ in $(seq 50); do
        shows "$1" && return 0
        sleep 0.1
    done
    fail "the drill window does not show \"$1\": $(desktop dump Fluency | tr '\n' ' ')"
}

# --- A timing of Commas (file order): wrong, wrong, right, wrong; Stop.
fluency=$(wait_window 'Fluency')
focus "$fluency"
for mark in w w r w; do
    access_key a
    access_key "$mark"
done
access_key s
summary=$(wait_window 'Summary')
wait_gone 'Fluency'
sleep 0.3
screenshot summary-timing.png
data=$datafolder/data
for _ in $(seq 100); do
    [ -s "$data/frames.txt" ] && [ -s "$data/record.txt" ] && break
    sleep 0.1
done
record=$(cat "$data/record.txt")

# Kind, frame and mark of each line, and the line's shape: ten fields, date, time, hex, times.
marks() {
    tr -d '\r' <"$data/frames.txt" | awk -F'\t' '
        NF != 10 || $1 !~ /^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/ || $2 !~ /^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]$/ ||
        $3 != "Editing" || $4 != "Commas" || $7 !~ /^[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]$/ || $9 !~ /^[0-9]+$/ || $10 !~ /^[0-9]+$/ {
            print "bad line: " $0; next }
        { printf "%s%s%s ", $5, $6, $8 }'
}
[ "$(marks)" = "T1W T2W T3R T4W " ] || fail "the timing left the frame lines: $(marks)"

# --- Drill Errors, by its access key: frames 1, 2 and 4 alone, in file order (the unit is norand).
focus "$summary"
access_key d
fluency=$(wait_window 'Fluency')
wait_gone 'Summary'
focus "$fluency"
question_is 'Yes I know.'
access_key a
access_key r
question_is 'We ate cake ice cream and pie.'
access_key a
access_key w
question_is 'After the rain the streets were empty.'
access_key a
sleep 0.3
screenshot drill-practice.png
access_key r
# A second pass begins with frame 1 again, never with frame 3; Stop there.
question_is 'Yes I know.'
access_key s
summary=$(wait_window 'Summary')
sleep 0.3
screenshot summary-practice.png
for _ in $(seq 100); do
    [ "$(grep -c '' "$data/frames.txt")" -ge 7 ] && break
    sleep 0.1
done
[ "$(marks)" = "T1W T2W T3R T4W P1R P2W P4R " ] || fail "error practice left the frame lines: $(marks)"
[ "$(cat "$data/record.txt")" = "$record" ] || fail "error practice wrote a record line"
expect_texts 'Summary' 'Error practice: no timing recorded'

# --- Drill Errors again: the frame still wrong, alone.
focus "$summary"
access_key d
fluency=$(wait_window 'Fluency')
focus "$fluency"
question_is 'We ate cake ice cream and pie.'
access_key a
access_key r
question_is 'We ate cake ice cream and pie.'
access_key a
access_key r
access_key s
wait_window 'Summary' >/dev/null
for _ in $(seq 100); do
    [ "$(grep -c '' "$data/frames.txt")" -ge 9 ] && break
    sleep 0.1
done
[ "$(marks)" = "T1W T2W T3R T4W P1R P2W P4R P2R P2R " ] || fail "the second practice left: $(marks)"
[ "$(cat "$data/record.txt")" = "$record" ] || fail "error practice wrote a record line"

close_window 'Summary'
expect_end 0 "the summary's close box"
echo "xvfb-error-practice: passed"
