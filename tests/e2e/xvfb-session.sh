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

fail() {
    echo "xvfb-session: FAILED: $*" >&2
    # What the screen showed at that moment, for the one who reads the failure.
    if [ -n "${shots:-}" ] && [ -n "${DISPLAY:-}" ] && [ -n "${xvfb_pid:-}" ]; then
        import -window root "$shots/failure.png" 2>/dev/null && echo "xvfb-session: screen at the failure: $shots/failure.png" >&2
    fi
    exit 1
}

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
for tool in Xvfb xdotool import xdpyinfo; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done

work=$(mktemp -d)
datafolder=$work/learner
# The program's Qt settings (where the folder chooser opens) start empty, as on a fresh machine,
# and the developer's own stay untouched.
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
xvfb_pid=""
app_pid=""
cleanup() {
    # The data folder and the program's output stay beside the screenshots.
    if [ -d "$shots" ]; then
        rm -rf "$shots/data"
        [ -d "$datafolder/data" ] && cp -r "$datafolder/data" "$shots/data" || true
        [ -f "$work/vantaro.log" ] && cp "$work/vantaro.log" "$shots/vantaro.log" || true
    fi
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$app_pid" ] && wait "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# --- A private X server on a display of its own choosing.
# shellcheck source=tests/e2e/xvfb.sh
source "$source_dir/tests/e2e/xvfb.sh"
start_xvfb "$work/xvfb.log" || fail "Xvfb did not start: $(tail -3 "$work/xvfb.log" 2>/dev/null)"
export QT_QPA_PLATFORM=xcb
export LC_ALL=C.UTF-8
echo "xvfb-session: X server on $DISPLAY"

# --- Helpers. Without a window manager there are no title bars: positions are the client area's.

# Waits up to 10 s for a visible window whose title is exactly $1; prints its id.
wait_window() {
    local title=$1 id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | tail -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended while waiting for the window \"$title\""
        sleep 0.1
    done
    fail "no window \"$title\" came up within 10 s"
}

# Waits up to 10 s until no visible window has the title $1.
wait_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the window \"$1\" is still on screen after 10 s"
}

# Gives the keyboard focus to window $1; a window just mapped may need a few tries.
focus() {
    local id=$1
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

# An access key (Alt and a letter). A button's mnemonic clicks it after a short animation, so the
# next key waits for that click to have happened.
access_key() {
    xdotool key --clearmodifiers "alt+$1"
    sleep 0.6
}

screenshot() {
    import -window root "$shots/$1" || fail "could not take the screenshot $1"
    echo "xvfb-session: screenshot $shots/$1"
}

# Waits up to 10 s for file $1 to hold exactly the bytes of file $2.
wait_bytes() {
    for _ in $(seq 100); do
        [ -f "$1" ] && cmp -s "$1" "$2" && return 0
        sleep 0.1
    done
    fail "$(basename "$1") holds $(od -c "$1" 2>/dev/null | head -3 | tr -s ' ' || echo 'nothing'), not $(od -c "$2" | head -3 | tr -s ' ')"
}

mkdir -p "$shots"
rm -f "$shots"/*.png
mkdir -p "$datafolder"
cp -r "$fixture" "$work/content"
printf 'Ann\r\n 15 \r\n' >"$work/user-new"
printf 'Ann\r\n 1 \r\n' >"$work/user-1min"
printf ' 2 \r\n' >"$work/removed-2"

# --- Start-up: the folder chooser, the no-data box, the name box.
"$vantaro" "$work/content" >"$work/vantaro.log" 2>&1 &
app_pid=$!

chooser=$(wait_window 'Where do you want to store your data\?')
focus "$chooser"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$datafolder"
sleep 0.3
xdotool key Return
# A completion list of the path field may take the first Return.
for _ in $(seq 20); do
    xdotool search --onlyvisible --name '^Where do you want' >/dev/null 2>&1 || break
    sleep 0.1
done
if xdotool search --onlyvisible --name '^Where do you want' >/dev/null 2>&1; then
    focus "$chooser"
    xdotool key Return
fi

nodata=$(wait_window 'Vantaro')
focus "$nodata"
xdotool key Return
name=$(wait_window 'Pellwick')
focus "$name"
xdotool type --delay 20 "Ann"
xdotool key Return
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
[ "$(ls "$data" | sort | tr '\n' ' ')" = "EditingCommas.skp record.enc record.txt user.txt " ] ||
    fail "the data folder holds: $(ls "$data" | tr '\n' ' ')"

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
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then fail "the program is still running 10 s after Exit"; fi
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" = 0 ] || fail "the program ended with status $status after Exit: $(cat "$work/vantaro.log")"

echo "xvfb-session: passed"
