#!/usr/bin/env bash
# The content window as a teacher who uses no mouse, or a screen reader, has it, on a private X
# server: the walk of its accessibility tree (every control that takes the focus named, with a
# role), Tab round the window in its order (the tree, the unit's aim, switches, frames and side
# editor, the problems), the menus by Alt; then the text size by Ctrl++ up to 200 %, kept in the
# program's settings file, the walk again there, and Ctrl+0.
#
#   xvfb-content-access.sh VANTARO_CONTENT [SCREENSHOT_DIR]
set -euo pipefail
session=xvfb-content-access
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
session_timeout=150
private_bus "$0" "$@"

[ $# -ge 1 ] || fail "usage: xvfb-content-access.sh VANTARO_CONTENT [SCREENSHOT_DIR]"
tool=$(realpath "$1")
shots=${2:-$(dirname "$tool")/e2e-content-access}
[ -x "$tool" ] || fail "no content tool at $tool"

work=$(mktemp -d)
cleanup() {
    stop_session
    rm -rf "$work"
}
trap cleanup EXIT
start_session
rm -f "$shots"/*.png

access() { /usr/bin/python3 "$(dirname "$0")/access.py" "$@"; }
walk() { access walk "$1" || fail "a control of \"$1\" has no name or no role (above)"; }
tab_round() { access round "$@" || fail "Tab does not go round \"$1\" in its order (above)"; }
key() {
    xdotool key --clearmodifiers "$1"
    sleep "${2:-0.3}"
}

# A module of one unit of one frame: Tab walks the frame's two cells, then leaves the table.
lessons=$work/lessons
mkdir -p "$lessons/Words"
printf 'Words\r\n' >"$lessons/modules.txt"
printf 'Animals\r\n' >"$lessons/Words/units.txt"
printf '0\r\nid\r\ndog\r\nans\r\nHund\r\nid\r\n' >"$lessons/Words/Animals.txt"

start_program "$work/content.log" "$tool" edit "$lessons"
title="Vantaro Content - $lessons"
window=$(wait_window "$title")
focus "$window"
walk "$title"
# The keys start in the tree; the frames table holds the focus for each of its cells after the
# first, question then answer.
focused=$(access focused "$title")
[ "$focused" = "Modules and units" ] || fail "the keys do not start in the tree but on \"$focused\""
tab_round "$title" 'Modules and units' 'Aim' 'In file order (norand)' 'Hide Remove (noskip)' 'Frames' 'Frames' \
    'Question of the frame' 'Answer of the frame' 'Problems'
screenshot content-access.png "$window"

# The menus by Alt: File opens, Escape closes it, the focus is back in the tree.
key alt+f 0.6
access name "$title" 'Save' || fail "Alt+F does not open the File menu"
key Escape
key Escape
focused=$(access focused "$title")
[ "$focused" = "Modules and units" ] || fail "after the File menu the focus is on \"$focused\", not the tree"

# The text size: four steps to 200 %, kept in the settings file beside the other windows' choice.
for _ in 1 2 3 4; do key ctrl+plus; done
grep -qx 'textSize=200' "$XDG_CONFIG_HOME/Vantaro.conf" ||
    fail "the settings file holds $(cat "$XDG_CONFIG_HOME/Vantaro.conf" 2>/dev/null || echo nothing), not textSize=200"
sleep 0.5
screenshot content-access-200.png "$window"
walk "$title"
key ctrl+0
grep -qx 'textSize=100' "$XDG_CONFIG_HOME/Vantaro.conf" || fail "Ctrl+0 does not keep 100 %"

key ctrl+q
expect_end 0 "Ctrl+Q"
echo "$session: passed"
