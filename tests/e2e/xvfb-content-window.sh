#!/usr/bin/env bash
# The content window by keyboard alone on a private X server: a new folder with one module of two
# units made from nothing and saved; the check finds no problem; the drill program drills it and
# writes its record line.
#
#   xvfb-content-window.sh VANTARO_CONTENT VANTARO [SCREENSHOT_DIR]
set -euo pipefail
session=xvfb-content-window
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
session_timeout=150
private_bus "$0" "$@"

[ $# -ge 2 ] || fail "usage: xvfb-content-window.sh VANTARO_CONTENT VANTARO [SCREENSHOT_DIR]"
tool=$(realpath "$1")
vantaro=$(realpath "$2")
shots=${3:-$(dirname "$tool")/e2e-content-window}
[ -x "$tool" ] || fail "no content tool at $tool"
[ -x "$vantaro" ] || fail "no program at $vantaro"

work=$(mktemp -d)
cleanup() {
    stop_session
    rm -rf "$work"
}
trap cleanup EXIT
start_session
rm -f "$shots"/*.png

keys() {
    local k
    for k in "$@"; do
        xdotool key --clearmodifiers "$k"
        sleep 0.25
    done
}
# Answers the name question of the window with a name.
name() {
    local id
    id=$(wait_window 'Vantaro Content')
    focus "$id"
    type_text "$1"
    xdotool key Return
    wait_gone 'Vantaro Content'
    focus "$window"
}
# Types a cell of the frames table: the key opens it, Tab takes it.
cell() {
    keys F2
    type_text "$1"
    keys Tab
}

# --- The window on a folder that is not there yet.
start_program "$work/content.log" "$tool" edit "$work/lessons"
window=$(wait_window 'Vantaro Content - .*')
focus "$window"

keys ctrl+shift+m
name Words
keys ctrl+shift+u
name Animals
keys alt+2 ctrl+Return
cell dog
cell Hund
keys ctrl+Return
cell cat
cell Katze
keys alt+1 Home ctrl+shift+u
name Colours
keys alt+2 ctrl+Return
cell red
cell rot
keys ctrl+s
sleep 0.5
screenshot content-window.png
keys ctrl+q
expect_end 0 "Ctrl+Q"

printf 'Words\r\n' >"$work/modules"
printf 'Animals\r\nColours\r\n' >"$work/units"
printf '0\r\nid\r\ndog\r\nans\r\nHund\r\nid\r\ncat\r\nans\r\nKatze\r\nid\r\n' >"$work/animals"
cmp -s "$work/lessons/modules.txt" "$work/modules" || fail "modules.txt is $(od -c "$work/lessons/modules.txt" | head -3)"
cmp -s "$work/lessons/Words/units.txt" "$work/units" || fail "units.txt is $(od -c "$work/lessons/Words/units.txt" | head -3)"
cmp -s "$work/lessons/Words/Animals.txt" "$work/animals" || fail "Animals.txt is $(od -c "$work/lessons/Words/Animals.txt" | head -5)"
"$tool" check "$work/lessons" >"$work/check.txt" || fail "check found problems: $(cat "$work/check.txt")"
grep -q '^1 module, 2 units, 3 frames, 0 errors, 0 warnings$' "$work/check.txt" || fail "check says: $(cat "$work/check.txt")"

# --- The drill program on it: the first unit, one frame right, then Stop.
datafolder=$work/learner
mkdir -p "$datafolder"
start_program "$work/vantaro.log" "$vantaro" "$work/lessons"
choose_folder "$datafolder"
answer_box 'Vantaro' ""
answer_box 'Pellwick' "Ann"
wait_gone 'Pellwick'
form1=$(wait_window 'Vantaro')
click_twips "$form1" 840 2760 1215 495
form2=$(wait_window 'Practice')
click_twips "$form2" 473 2088 1455 495
sleep 0.3
click_twips "$form2" 480 3240 1335 495
fluency=$(wait_window 'Fluency')
focus "$fluency"
access_key a
access_key r
access_key s
wait_window 'Summary' >/dev/null
for _ in $(seq 100); do
    [ -s "$datafolder/data/record.txt" ] && break
    sleep 0.1
done
record=$(tr -d '\r' <"$datafolder/data/record.txt")
case "$record" in
    Ann-*-Words-Animals-*) echo "$session: record line: $record" ;;
    *) fail "record line \"$record\"" ;;
esac
echo "$session: passed"
