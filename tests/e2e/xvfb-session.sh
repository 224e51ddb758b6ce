#!/usr/bin/env bash
# A whole drill session on the built program, the way a person does it: real keystrokes and mouse
# clicks on a private X server. Checks the files the session leaves in the data folder.
#
#   xvfb-session.sh VANTARO SOURCE_DIR [SCREENSHOT_DIR]
#
# VANTARO is the built program (its folder holds tools/vantaro-cipher), SOURCE_DIR the source tree
# (for the fixture content). Screenshots go to SCREENSHOT_DIR, or $VANTARO_E2E_SHOTS, or
# e2e-screens beside the program.
set -euo pipefail
session=xvfb-session
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
private_bus "$0" "$@"

[ $# -ge 2 ] || fail "usage: xvfb-session.sh VANTARO SOURCE_DIR [SCREENSHOT_DIR]"
vantaro=$(realpath "$1")
source_dir=$(realpath "$2")
build_dir=$(dirname "$vantaro")
shots=${3:-${VANTARO_E2E_SHOTS:-$build_dir/e2e-screens}}
cipher=$build_dir/tools/vantaro-cipher
fixture=$source_dir/tests/fixtures/e2e/content

[ -x "$vantaro" ] || fail "no program at $vantaro"
[ -x "$cipher" ] || fail "no cipher tool at $cipher"
[ -d "$fixture" ] || fail "no fixture content at $fixture"

work=$(mktemp -d)
datafolder=$work/learner
cleanup() {
    # The data folder and the program's output stay beside the screenshots.
    if [ -d "$shots" ]; then
        rm -rf "$shots/data"
        [ -d "$datafolder/data" ] && cp -r "$datafolder/data" "$shots/data" || true
        [ -f "$work/vantaro.log" ] && cp "$work/vantaro.log" "$shots/vantaro.log" || true
    fi
    stop_session
    rm -rf "$work"
}
trap cleanup EXIT
start_session

mkdir -p "$shots"
rm -f "$shots"/*.png
mkdir -p "$datafolder"
cp -r "$fixture" "$work/content"
printf 'Ann\r\n 15 \r\n' >"$work/user-new"
printf 'Ann\r\n 1 \r\n' >"$work/user-1min"
printf ' 2 \r\n' >"$work/removed-2"

# --- Start-up: the folder chooser, the no-data box, the name box.
start_program "$work/vantaro.log" "$vantaro" "$work/content"

choose_folder "$datafolder"
answer_box 'Vantaro' ""
answer_box 'Pellwick' "Ann"
wait_gone 'Pellwick'
[ -d "$datafolder/data" ] || fail "no data folder was made in the folder chosen"
wait_bytes "$datafolder/data/user.txt" "$work/user-new"

# --- The module screen: the first module button.
form1=$(wait_window 'Vantaro')
expect_size "$form1" 9480 6390
screenshot form1.png
click_twips "$form1" 840 2760 1215 495

# --- The practice screen: "1 min", then the first unit.
form2=$(wait_window 'Practice')
expect_size "$form2" 9480 6480
click_twips "$form2" 473 2088 1455 495
sleep 0.3
screenshot form2.png
click_twips "$form2" 480 3240 1335 495

# --- The drill: Answer, Right, Answer, Wrong, Answer, Remove, Previous; Scratch; Answer, Right; Stop.
fluency=$(wait_window 'Fluency')
expect_size "$fluency" 9345 7515
wait_bytes "$datafolder/data/user.txt" "$work/user-1min"
focus "$fluency"
access_key a
access_key r
access_key a
access_key w
access_key a
access_key e
wait_bytes "$datafolder/data/EditingCommas.skp" "$work/removed-2"
access_key p
xdotool type --delay 30 "after the rain, then"
sleep 0.3
access_key a
screenshot drill.png
access_key r
access_key s

# --- The summary.
summary=$(wait_window 'Summary')
expect_size "$summary" 9480 7080
wait_gone 'Fluency'
sleep 0.3
screenshot summary.png

# --- The files of the session.
data=$datafolder/data
for _ in $(seq 100); do
    [ -s "$data/record.txt" ] && [ -s "$data/record.enc" ] && break
    sleep 0.1
done
cmp -s "$data/user.txt" "$work/user-1min" || fail "user.txt is $(od -c "$data/user.txt" | head -3), not Ann and 1 minute"
cmp -s "$data/EditingCommas.skp" "$work/removed-2" || fail "the removal list is $(od -c "$data/EditingCommas.skp" | head -3), not frame 2"
[ "$(ls "$data" | sort | tr '\n' ' ')" = "EditingCommas.skp frames.txt record.enc record.txt user.txt " ] ||
    fail "the data folder holds: $(ls "$data" | tr '\n' ' ')"

# The frame log: Right, Wrong, Remove, and after Previous (which stepped onto the removed frame and
# so stayed) the fourth frame Right; a timing's lines.
frames=$(tr -d '\r' <"$data/frames.txt" | awk -F'\t' '{ printf "%s%s%s ", $5, $6, $8 }')
[ "$frames" = "T1R T2W T3X T4R " ] || fail "frames.txt holds the marks $frames"

lines=$(grep -c '' "$data/record.txt" || true)
[ "$lines" = 1 ] || fail "record.txt holds $lines lines, not 1"
record=$(tr -d '\r' <"$data/record.txt")
[ "$(tail -c 2 "$data/record.txt" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the record line does not end in CR LF"
echo "xvfb-session: record line: $record"

# Name, weekday, date, time, module, unit, frames left 3, then right, wrong and removed per minute
# for 2, 1 and 1 frames, and the minutes: the rates must fit one whole number of seconds.
today_before=$(date +%a-%m-%d-%Y)
awk -v line="$record" -v today="$today_before" '
function logform(v,   s) {
    s = sprintf("%.2f", v)
    sub(/0+$/, "", s); sub(/\.$/, "", s); sub(/^0\./, ".", s)
    return s
}
BEGIN {
    n = split(line, f, "-")
    if (n != 13) { print "the record line has " n " fields between hyphens, not 13"; exit 1 }
    if (f[1] != "Ann") { print "the name is \"" f[1] "\", not Ann"; exit 1 }
    if (f[2] "-" f[3] "-" f[4] "-" f[5] != today) { print "the day is " f[2] "-" f[3] "-" f[4] "-" f[5] ", not " today; exit 1 }
    if (f[6] !~ /^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$/) { print "the time " f[6] " is not hh:mm:ss"; exit 1 }
    if (f[7] != "Editing" || f[8] != "Commas") { print "module and unit are " f[7] " and " f[8]; exit 1 }
    if (f[9] != "3") { print "frames remaining " f[9] ", not 3"; exit 1 }
    for (e = 1; e <= 3600; e++)
        if (logform(e / 60) == f[13] && logform(2 * 60 / e) == f[10] && logform(60 / e) == f[11] && logform(60 / e) == f[12]) {
            print "xvfb-session: the run lasted " e " s: 2 right, 1 wrong, 1 removed"
            exit 0
        }
    print "the rates " f[10] ", " f[11] ", " f[12] " in " f[13] " minutes are not 2 right, 1 wrong and 1 removed in a whole number of seconds"
    exit 1
}' || fail "record line \"$record\""

"$cipher" decrypt "$data/record.enc" "$work/record.dec" || fail "vantaro-cipher could not decipher record.enc"
cmp -s "$work/record.dec" "$data/record.txt" || fail "record.enc deciphers to \"$(tr -d '\r' <"$work/record.dec")\", not to the plain line"
cmp -s "$data/record.enc" "$data/record.txt" && fail "record.enc is not enciphered"

# --- Exit on the summary ends the program.
click_twips "$summary" 1073 5760 1935 735
expect_end 0 "Exit"

echo "xvfb-session: passed"
