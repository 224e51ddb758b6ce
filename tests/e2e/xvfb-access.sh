#!/usr/bin/env bash
# A whole session by keyboard alone, as a learner who cannot use a mouse has it: the name, a module,
# a time limit, a unit, the drill, the summary, the maintenance screen and Exit, on a private X
# server with no mouse click at all. At every window and box, the walk of what a screen reader
# finds there: every control that takes the focus has a name and a role, and Tab visits them all in
# their order. On the drill screen the question and then the answer are heard on the bus as they
# appear, and the seconds are not. Then the chart of the session's log and the class table, by
# keyboard as well.
#
#   xvfb-access.sh VANTARO SOURCE_DIR [SCREENSHOT_DIR]
set -euo pipefail
session=xvfb-access
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
private_bus "$0" "$@"

[ $# -ge 2 ] || fail "usage: xvfb-access.sh VANTARO SOURCE_DIR [SCREENSHOT_DIR]"
vantaro=$(realpath "$1")
source_dir=$(realpath "$2")
build_dir=$(dirname "$vantaro")
shots=${3:-${VANTARO_E2E_SHOTS:-$build_dir/e2e-access}}
fixture=$source_dir/tests/fixtures/e2e/content
chart=$build_dir/chart/vantaro-chart
[ -x "$vantaro" ] || fail "no program at $vantaro"
[ -x "$chart" ] || fail "no chart at $chart"
[ -d "$fixture" ] || fail "no fixture content at $fixture"

work=$(mktemp -d)
datafolder=$work/learner
listener=""
cleanup() {
    [ -n "$listener" ] && kill "$listener" 2>/dev/null || true
    [ -n "$listener" ] && wait "$listener" 2>/dev/null || true
    [ -f "$work/heard.txt" ] && cp "$work/heard.txt" "$shots/heard.txt" || true
    [ -f "$work/vantaro.log" ] && cp "$work/vantaro.log" "$shots/vantaro.log" || true
    stop_session
    rm -rf "$work"
}
trap cleanup EXIT
start_session
rm -f "$shots"/*.png
mkdir -p "$datafolder"
cp -r "$fixture" "$work/content"

access() { /usr/bin/python3 "$(dirname "$0")/access.py" "$@"; }
walk() { access walk "$1" || fail "a control of \"$1\" has no name or no role (above)"; }
tab_round() { access round "$@" || fail "Tab does not go round \"$1\" in its order (above)"; }
tab_to() { access tab-to "$1" "$2" || fail "Tab does not reach \"$2\" in \"$1\""; }
key() {
    xdotool key --clearmodifiers "$1"
    sleep "${2:-0.3}"
}
# What the listener heard since the mark: heard_since MARK
heard_since() { tail -n +"$(($1 + 1))" "$work/heard.txt"; }
mark() { wc -l <"$work/heard.txt"; }

access listen "$work/heard.txt" >/dev/null 2>>"$work/bus.log" &
listener=$!
for _ in $(seq 50); do
    grep -q listening "$work/heard.txt" 2>/dev/null && break
    sleep 0.1
done

start_program "$work/vantaro.log" "$vantaro" "$work/content"

# --- The folder chooser: the path typed, Return. It is Qt's own dialog: the walk, not the order.
chooser=$(wait_window 'Where do you want to store your data\?')
focus "$chooser"
walk 'Where do you want to store your data?'
choose_folder "$datafolder"

# --- The box of no data, then the name box: Return, then the name and Return.
box=$(wait_window 'Vantaro')
focus "$box"
walk 'Vantaro'
access name 'Vantaro' 'The disk contains no user data.' || fail "the box does not say why it is there"
tab_round 'Vantaro' 'OK'
key Return
box=$(wait_window 'Pellwick')
focus "$box"
walk 'Pellwick'
access name 'Pellwick' 'What is your name?' || fail "the name box does not say what it asks"
tab_round 'Pellwick' 'What is your name?' 'OK' 'Cancel'
screenshot name-box.png
type_text "Ann"
key Return
wait_gone 'Pellwick'

# --- The module screen: the focus on the first module, which Return chooses.
form1=$(wait_window 'Vantaro')
focus "$form1"
walk 'Vantaro'
tab_round 'Vantaro' 'Editing' 'Exit'
[ "$(access focused 'Vantaro')" = "Editing" ] || fail "the module screen does not start on its first module"
screenshot form1-focus.png
key Return

# --- The practice screen: Space on "1 min", Tab to the units, the arrows, Return on Commas.
form2=$(wait_window 'Practice')
focus "$form2"
walk 'Practice'
tab_round 'Practice' '1 min' '5 min' '10 min' 'Time limit in minutes' 'No Limit' 'Commas' 'Hyphens' \
    'Maintenance' 'Select New Module' 'Exit'
key space
access name 'Practice' 'Current time limit is:  1 min' || fail "Space on \"1 min\" did not set the limit"
tab_to 'Practice' 'Commas'
key Right
[ "$(access focused 'Practice')" = "Hyphens" ] || fail "Right does not go from Commas to Hyphens"
key Left
[ "$(access focused 'Practice')" = "Commas" ] || fail "Left does not go back to Commas"
screenshot form2-focus.png
before_drill=$(mark)
key Return

# --- The drill: the question heard, Tab round, Answer by Return, the answer heard; no second heard.
fluency=$(wait_window 'Fluency')
focus "$fluency"
walk 'Fluency'
tab_round 'Fluency' 'Scratch' 'Previous' 'Stop' 'Read aloud' 'Answer'
sleep 0.5
# The question, heard as it showed: the name of a label changed to it, and its text.
heard_question() { heard_since "$1" | awk -F'\t' '$2 == "label" && $3 ~ /^Put the commas in:/ { print $1 }' | sort -u; }
heard_question "$before_drill" | grep -qx 'object:property-change:accessible-name' ||
    fail "the question's name was not heard: $(heard_since "$before_drill" | head -8)"
heard_question "$before_drill" | grep -q '^object:text-changed' ||
    fail "the question's text was not heard: $(heard_since "$before_drill" | head -8)"
# The scratch box, which has the focus, took the question as its description.
heard_since "$before_drill" | grep -q "^object:property-change:accessible-description"$'\t'"text"$'\t'"Scratch" ||
    fail "the scratch box's description did not change with the question"

tab_to 'Fluency' 'Answer'
before_answer=$(mark)
key Return 0.8
answer_line=$(heard_since "$before_answer" |
    awk -F'\t' '$1 == "object:property-change:accessible-name" && $2 == "label" && $3 !~ /^Put the commas in:/ { print $3; exit }')
[ -n "$answer_line" ] || fail "no answer line was heard after Answer: $(heard_since "$before_answer" | head -8)"
access name 'Fluency' "$answer_line" || fail "the answer heard, \"$answer_line\", is not on the screen"
echo "$session: heard the answer: $answer_line"
screenshot drill-focus.png

# Three seconds of the timer: nothing heard.
before_ticks=$(mark)
sleep 3.2
[ "$(heard_since "$before_ticks" | wc -l)" = 0 ] || fail "the seconds were heard: $(heard_since "$before_ticks" | head -5)"

walk 'Fluency'
key alt+r 0.8
key alt+a 0.8
key alt+e 0.8
[ -f "$datafolder/data/EditingCommas.skp" ] || fail "Alt+E did not remove the frame"
key alt+s 0.8

# --- The summary: the figures read as label and value; the keys start on Select New Unit.
summary=$(wait_window 'Summary')
focus "$summary"
walk 'Summary'
for figure in 'Aim: 12.5' 'Frames remaining: ' 'Right per minute: ' 'Wrong per minute: ' 'Total time in minutes: '; do
    access name-starts 'Summary' "$figure" || fail "no figure of the summary reads \"$figure...\""
done
tab_round 'Summary' 'Select New Editing Unit' 'Select New Module' 'Exit'
screenshot summary-focus.png
key Return

# --- The practice screen again, on to Maintenance; there the list, Delete, the box, Exit.
form2=$(wait_window 'Practice')
focus "$form2"
tab_to 'Practice' 'Maintenance'
key Return
maintenance=$(wait_window 'Maintenance')
focus "$maintenance"
walk 'Maintenance'
tab_round 'Maintenance' 'Removal lists' 'Delete' 'Exit'
# Tab makes the first file the current one; Space selects it (the arrows select the others).
key space
screenshot maintenance-focus.png
key Tab
key Return 0.8
for _ in $(seq 50); do
    [ -f "$datafolder/data/EditingCommas.skp" ] || break
    sleep 0.1
done
[ -f "$datafolder/data/EditingCommas.skp" ] && fail "Delete by keyboard did not delete the removal list"
# Delete with nothing left to delete: the box, by keyboard too.
key Return 0.8
box=$(wait_window 'Vantaro')
focus "$box"
walk 'Vantaro'
access name 'Vantaro' 'Error #504-Invalid filename' || fail "the box does not say \"Error #504-Invalid filename\""
tab_round 'Vantaro' 'OK'
key Return
wait_gone 'Vantaro'
focus "$maintenance"
tab_to 'Maintenance' 'Exit'
key Return

# --- Exit on the practice screen ends the program.
form2=$(wait_window 'Practice')
focus "$form2"
tab_to 'Practice' 'Exit'
key Return
expect_end 0 "Exit by keyboard"

# --- The chart of the session's log: the pairs, the chart, its cross and the day's menu, Ctrl+W.
start_program "$work/chart.log" "$chart" "$datafolder"
chart_window=$(wait_window 'Vantaro chart')
focus "$chart_window"
walk 'Vantaro chart'
pair=$(access focused 'Vantaro chart')
case $pair in "Editing / Commas"*) ;; *) fail "the chart does not start on its list of pairs: \"$pair\"" ;; esac
tab_round 'Vantaro chart' "$pair" 'Chart'
tab_to 'Vantaro chart' 'Chart'
key Right
key End
key Menu 0.8
screenshot chart-menu-by-key.png
# Down to "New phase here...", Return: the box that asks the phase's name; Escape leaves it.
key Down
key Return
phase_box=$(wait_window 'New phase')
focus "$phase_box"
walk 'New phase'
key Escape
wait_gone 'New phase'
focus "$chart_window"
key ctrl+w
expect_end 0 "Ctrl+W on the chart"

# --- The class table: the learners, Return on the row opens the chart, Ctrl+W, Ctrl+Q.
mkdir -p "$work/class"
cp -r "$datafolder" "$work/class/Ann"
start_program "$work/chart.log" "$chart" --class "$work/class"
class_window=$(wait_window 'Vantaro chart: class')
focus "$class_window"
walk 'Vantaro chart: class'
tab_to 'Vantaro chart: class' 'Learners'
key Down
key Return 0.8
chart_window=$(wait_window 'Vantaro chart')
focus "$chart_window"
walk 'Vantaro chart'
key ctrl+w
wait_gone 'Vantaro chart'
focus "$class_window"
key ctrl+q
expect_end 0 "Ctrl+Q on the class table"

echo "$session: passed"
