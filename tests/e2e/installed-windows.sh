#!/usr/bin/env bash
# The installed programs in real windows, on a private X server with a window manager that draws
# title bars with the windows' icons:
# - the drill program, started with an empty command line as its menu entry starts it, drills the
#   sample content installed with it (its own folder, bin/, holds none);
# - every window the drill program and the chart open carries the program's icon: the
#   _NET_WM_ICON of each holds the pixels of the installed 48-pixel icon.
# Screenshots of the module screen and of the chart, title bars and icons included, go to SHOTS.
#
#   installed-windows.sh PREFIX SOURCE_DIR SHOTS
set -euo pipefail

fail() {
    echo "installed-windows: FAILED: $*" >&2
    if [ -n "${xvfb_pid:-}" ] && [ -n "${DISPLAY:-}" ]; then
        import -window root "$shots/failure.png" 2>/dev/null && echo "installed-windows: screen at the failure: $shots/failure.png" >&2
    fi
    exit 1
}

[ $# -eq 3 ] || fail "usage: installed-windows.sh PREFIX SOURCE_DIR SHOTS"
prefix=$(realpath "$1")
source_dir=$(realpath "$2")
mkdir -p "$3"
shots=$(realpath "$3")
icon48=$prefix/share/icons/hicolor/48x48/apps/vantaro.png
for tool in Xvfb openbox xdotool xprop xwininfo xdpyinfo import convert; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
[ -x "$prefix/bin/vantaro" ] || fail "no installed program at $prefix/bin/vantaro"
[ -f "$icon48" ] || fail "no installed icon at $icon48"

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
    for pid in "$app_pid" "$wm_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    done
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/e2e/xvfb.sh
source "$source_dir/tests/e2e/xvfb.sh"
start_xvfb "$work/xvfb.log" || fail "Xvfb did not start: $(tail -3 "$work/xvfb.log" 2>/dev/null)"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
# A fresh user: no Qt settings, and only the system's menu entries and icons.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start: $(cat "$work/openbox.log")"
echo "installed-windows: X server on $DISPLAY, openbox managing it"

# The installed icon as _NET_WM_ICON holds it: width, height, then one ARGB number a pixel.
convert "$icon48" -depth 8 rgba:- | od -An -v -tu1 -w4 |
    awk 'BEGIN { printf "48 48" } { printf " %.0f", (($4 * 256 + $1) * 256 + $2) * 256 + $3 } END { print "" }' \
        >"$work/icon48"

# Waits up to 10 s for a visible window whose title is exactly $1; prints its id.
wait_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1 || true)
        [ -n "$id" ] && echo "$id" && return 0
        kill -0 "$app_pid" 2>/dev/null || fail "the program ended while waiting for the window \"$1\""
        sleep 0.1
    done
    fail "no window \"$1\" came up within 10 s"
}

wait_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the window \"$1\" is still on screen after 10 s"
}

focus() {
    for _ in $(seq 20); do
        xdotool windowactivate "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null || true
        sleep 0.1
        [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ] && return 0
    done
    fail "window $1 ($(xdotool getwindowname "$1" 2>/dev/null || true)) does not take the keyboard focus"
}

# Checks that window $1 carries the program's icon at 48 pixels, exactly the installed one.
expect_icon() {
    local id=$1 title
    title=$(xdotool getwindowname "$id")
    xprop -id "$id" -notype 32c _NET_WM_ICON 2>/dev/null | sed 's/^_NET_WM_ICON = //; s/,//g' >"$work/wm-icon"
    grep -q '^[0-9]' "$work/wm-icon" || fail "the window \"$title\" has no icon"
    # The property may hold several sizes one after the other; the 48-pixel one must be there.
    # Pixels are compared as they look (colour times opacity): Qt's round trip through
    # premultiplied colour changes the colour of nearly transparent pixels a little.
    awk -v want="$(cat "$work/icon48")" '
    function channel(v, shift) { return int(v / 2 ^ shift) % 256 }
    function differ(x, y,   a, b, s) {
        a = channel(x, 24); b = channel(y, 24)
        if (a - b > 2 || b - a > 2) return 1
        for (s = 0; s <= 16; s += 8)
            if ((channel(x, s) * a - channel(y, s) * b) / 255 > 2 || (channel(y, s) * b - channel(x, s) * a) / 255 > 2)
                return 1
        return 0
    }
    {
        n = split($0, v, " "); m = split(want, w, " ")
        for (at = 1; at + 1 <= n; at += 2 + v[at] * v[at + 1]) {
            if (v[at] != 48 || v[at + 1] != 48) continue
            same = 1
            for (i = 3; i <= m; i++) if (differ(v[at + i - 1], w[i])) { same = 0; break }
            if (same) exit 0
        }
        exit 1
    }' "$work/wm-icon" || fail "the icon of the window \"$title\" is not the program's icon"
    echo "installed-windows: the window \"$title\" carries the program's icon"
}

# Clicks the middle of the control at left, top, width, height (twips) in window $1.
click_twips() {
    xdotool mousemove --window "$1" $(((2 * $2 + $4) / 30)) $(((2 * $3 + $5) / 30)) click 1
}

# --- The drill program, started as its menu entry starts it: no content folder, from elsewhere.
datafolder=$work/learner
mkdir -p "$datafolder"
(cd "$work" && exec "$prefix/bin/vantaro") >"$work/vantaro.log" 2>&1 &
app_pid=$!

chooser=$(wait_window 'Where do you want to store your data\?')
expect_icon "$chooser"
focus "$chooser"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$datafolder"
sleep 0.3
xdotool key Return
for _ in $(seq 20); do
    xdotool search --onlyvisible --name '^Where do you want' >/dev/null 2>&1 || break
    sleep 0.1
done
if xdotool search --onlyvisible --name '^Where do you want' >/dev/null 2>&1; then
    focus "$chooser"
    xdotool key Return
fi

nodata=$(wait_window 'Vantaro')
expect_icon "$nodata"
focus "$nodata"
xdotool key Return
name=$(wait_window 'Pellwick')
expect_icon "$name"
focus "$name"
xdotool type --delay 20 "Ann"
xdotool key Return
wait_gone 'Pellwick'

# The module screen lists the installed sample's modules; the first, Grammar, lists its units.
form1=$(wait_window 'Vantaro')
sleep 0.5
import -window root "$shots/installed-module-screen.png" || fail "no screenshot of the module screen"
# The title bar with its icon, four times enlarged: the window's client area starts below it.
x=$(xwininfo -id "$form1" | sed -n 's/^ *Absolute upper-left X: *//p')
y=$(xwininfo -id "$form1" | sed -n 's/^ *Absolute upper-left Y: *//p')
convert "$shots/installed-module-screen.png" -crop "240x28+$((x - 4))+$((y - 26))" +repage -filter point -resize 400% \
    "$shots/installed-title-bar.png" || fail "no picture of the title bar"
expect_icon "$form1"
click_twips "$form1" 840 2760 1215 495
form2=$(wait_window 'Practice')
expect_icon "$form2"
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=""
grep -q . "$datafolder/data/user.txt" 2>/dev/null || fail "the data folder holds no user file"
echo "installed-windows: the program without a content folder drills the installed sample"

# --- The chart, on the sample log.
(cd "$work" && exec "$prefix/bin/vantaro-chart" "$source_dir/chart/tests/fixtures/sample") >"$work/chart.log" 2>&1 &
app_pid=$!
chart=$(wait_window 'Vantaro chart')
sleep 0.5
import -window root "$shots/installed-chart.png" || fail "no screenshot of the chart"
expect_icon "$chart"
echo "installed-windows: screenshots in $shots"
echo "installed-windows: passed"
