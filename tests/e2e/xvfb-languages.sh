#!/usr/bin/env bash
# A learner's own machine: folders, names and content in other languages, through the real
# windows with real keystrokes on a private X server. The content folder "Leçons d'été" lists
# "Géographie" in a UTF-8 modules.txt, a second content folder lists "Übungen" in a Windows-1252
# one; the data folder "Données/Уроки" is typed into the folder chooser; the learner is "Иван",
# whose name Windows-1252 cannot hold, and "Zoë", whose name it can, in a second data folder
# chosen with a bare Return. What the windows show is read over the accessibility bus; the files
# left in the data folders are checked byte for byte, and vantaro-chart reads both logs.
#
#   xvfb-languages.sh VANTARO SOURCE_DIR [SCREENSHOT_DIR]
#
# VANTARO is the built program (its folder holds chart/vantaro-chart).
set -euo pipefail
session=xvfb-languages
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
private_bus "$0" "$@"

[ $# -ge 2 ] || fail "usage: xvfb-languages.sh VANTARO SOURCE_DIR [SCREENSHOT_DIR]"
vantaro=$(realpath "$1")
build_dir=$(dirname "$vantaro")
shots=${3:-${VANTARO_E2E_SHOTS:-$build_dir/e2e-languages}}
chart=$build_dir/chart/vantaro-chart
[ -x "$vantaro" ] || fail "no program at $vantaro"
[ -x "$chart" ] || fail "no chart at $chart"

work=$(mktemp -d)
cleanup() {
    if [ -d "$shots" ]; then
        for f in "$work"/*.log; do [ -f "$f" ] && cp "$f" "$shots/" || true; done
    fi
    stop_session
    rm -rf "$work"
}
trap cleanup EXIT
start_session
rm -f "$shots"/*.png

# --- The content: "Leçons d'été" in UTF-8, as a Linux editor saves it; the second folder in
# Windows-1252, as content made on Windows is. Folder and file names are UTF-8, the file system's.
lessons="$work/Leçons d'été"
mkdir -p "$lessons/Géographie"
printf 'Géographie\r\n' >"$lessons/modules.txt"
printf 'Fleuves\r\nРеки\r\n' >"$lessons/Géographie/units.txt"
printf '%s\r\n' "20 в минуту" norand "Какая река самая длинная в Европе?" ans "Волга — 3530 км" \
    "«Матушка-Волга»" id "Où coule la Seine ?" ans "À Paris, vers la Manche." id >"$lessons/Géographie/Реки.txt"
printf '%s\r\n' "15 a minute" norand "Quel fleuve traverse Lyon ?" ans "Le Rhône et la Saône." id \
    >"$lessons/Géographie/Fleuves.txt"
german=$work/Deutsch
mkdir -p "$german/Übungen"
printf '\xDCbungen\r\n' >"$german/modules.txt"
printf 'Z\xE4hlen\r\n' >"$german/Übungen/units.txt"
printf '10 pro Minute\r\nnorand\r\nWie hei\xDFt die Zahl nach zw\xF6lf?\r\nans\r\ndreizehn \x96 \x84dreizehn\x93\r\nid\r\n' \
    >"$german/Übungen/Zählen.txt"

# The program starts from a folder of its own, never the learner's home.
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
cd "$elsewhere"
export HOME=$work/home
mkdir -p "$HOME/Données/Уроки"
ivan=$HOME/Données/Уроки
# Keys for the characters typed below, bound before the program knows the keyboard.
typing_keys "$ivan" "Иван" "Zoë"

# --- Иван, first start: the data folder typed into the chooser, the name typed into the box.
start_program "$work/ivan-1.log" "$vantaro" "$lessons"
choose_folder "$ivan"
expect_texts Vantaro "The disk contains no user data."
answer_box Vantaro ""
answer_box Pellwick "Иван"
wait_gone Pellwick
printf 'Иван\r\n 15 \r\n' >"$work/user-ivan"  # UTF-8: Windows-1252 cannot hold the name
wait_bytes "$ivan/data/user.txt" "$work/user-ivan"

form1=$(wait_window Vantaro)
expect_texts Vantaro "Géographie"
click_twips "$form1" 840 2760 1215 495
form2=$(wait_window Practice)
expect_texts Practice "Géographie Module" "Fleuves" "Реки"
screenshot practice-languages.png "$form2"
click_twips "$form2" 1920 3240 1335 495  # the second unit, Реки

fluency=$(wait_window Fluency)
expect_texts Fluency "The Current Unit is: Реки" "Какая река самая длинная в Европе?"
focus "$fluency"
screenshot fluency-languages-question.png "$fluency"
access_key a
expect_texts Fluency "Волга — 3530 км" "«Матушка-Волга»"
screenshot fluency-languages-answer.png "$fluency"
access_key e  # Remove: the removal list is named by module and unit, in UTF-8
printf ' 0 \r\n' >"$work/removed-0"
wait_bytes "$ivan/data/GéographieРеки.skp" "$work/removed-0"
expect_texts Fluency "Où coule la Seine ?"
access_key a
expect_texts Fluency "À Paris, vers la Manche."
access_key r
sleep 1.2  # a second counted, so that the run is recorded
access_key s
summary=$(wait_window Summary)
expect_texts Summary "Реки Unit" "Select New Géographie Unit"
click_twips "$summary" 1073 5760 1935 735
expect_end 0 "Exit on the summary"

# --- Иван again, on the Windows-1252 content: the chooser opens where it was last, the greeting
# has his name.
start_program "$work/ivan-2.log" "$vantaro" "$german"
choose_folder ""
expect_texts Pellwick "Welcome Иван. Is this your name?"
answer_box Pellwick ""
form1=$(wait_window Vantaro)
expect_texts Vantaro "Übungen"
click_twips "$form1" 840 2760 1215 495
form2=$(wait_window Practice)
expect_texts Practice "Übungen Module" "Zählen"
click_twips "$form2" 480 3240 1335 495
fluency=$(wait_window Fluency)
expect_texts Fluency "The Current Unit is: Zählen" "Wie heißt die Zahl nach zwölf?"
focus "$fluency"
access_key a
expect_texts Fluency "dreizehn – „dreizehn“"
access_key r
sleep 1.2
access_key s
summary=$(wait_window Summary)
expect_texts Summary "Zählen Unit"
desktop close "$summary"
expect_end 0 "the close box of the summary"
wait_bytes "$ivan/data/user.txt" "$work/user-ivan"

# --- Zoë, on a fresh machine of her own: the chooser opens on her home folder, and a bare Return
# takes it (nothing lands in the folder the program was started from).
export HOME=$work/Zoë
export XDG_CONFIG_HOME=$work/config-zoe
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
zoe=$HOME
start_program "$work/zoe.log" "$vantaro" "$lessons"
choose_folder ""
answer_box Vantaro ""
answer_box Pellwick "Zoë"
wait_gone Pellwick
printf 'Zo\xEB\r\n 15 \r\n' >"$work/user-zoe"  # Windows-1252: every character fits
wait_bytes "$zoe/data/user.txt" "$work/user-zoe"
[ ! -e "$elsewhere/data" ] || fail "the chooser took the folder the program was started from"
click_in Vantaro 840 2760 1215 495
click_in Practice 480 3240 1335 495  # Fleuves
fluency=$(wait_window Fluency)
expect_texts Fluency "Quel fleuve traverse Lyon ?"
focus "$fluency"
access_key a
expect_texts Fluency "Le Rhône et la Saône."
access_key w
sleep 1.2
access_key s
click_in Summary 1073 5760 1935 735
expect_end 0 "Exit on the summary"

# --- The record lines: UTF-8 for Иван, Windows-1252 for Zoë, each ending in CR LF; the
# enciphered logs hold the same bytes enciphered (as many, line for line).
day='[A-Z][a-z][a-z]-[0-9][0-9]-[0-9][0-9]-[0-9]{4}-[0-9][0-9]:[0-9][0-9]:[0-9][0-9]'
expect_log() {
    local file=$1 lines=$2 pattern=$3
    LC_ALL=C grep -c '' "$file" | grep -qx "$lines" || fail "$file holds $(grep -c '' "$file") lines, not $lines"
    LC_ALL=C grep -aEq "$pattern" "$file" || fail "$file holds $(od -c "$file" | head -8), no line like $pattern"
}
expect_log "$ivan/data/record.txt" 2 "^Иван-$day-Géographie-Реки-1-[0-9.]+-0-[0-9.]+-[0-9.]+"$'\r'"\$"
expect_log "$ivan/data/record.txt" 2 "^Иван-$day-Übungen-Zählen-1-[0-9.]+-0-0-[0-9.]+"$'\r'"\$"
iconv -f UTF-8 -t UTF-8 "$ivan/data/record.txt" >/dev/null || fail "Иван's record lines are no UTF-8"
expect_log "$zoe/data/record.txt" 1 "^Zo"$'\xEB'"-$day-G"$'\xE9'"ographie-Fleuves-1-0-[0-9.]+-0-[0-9.]+"$'\r'"\$"
for folder in "$ivan" "$zoe"; do
    [ "$(stat -c %s "$folder/data/record.enc")" = "$(stat -c %s "$folder/data/record.txt")" ] ||
        fail "$folder/data/record.enc is not as long as record.txt"
done
echo "$session: record lines: $(tr -d '\r' <"$ivan/data/record.txt" | tr '\n' '|') $(iconv -f CP1252 -t UTF-8 "$zoe/data/record.txt" | tr -d '\r')"

# --- The chart reads each log with the right names: the pairs it lists, a CSV of one pair and the
# chart drawn (kept beside the screenshots to be looked at).
chart_of() { "$chart" "$@" 2>"$work/chart.err"; }
chart_of "$ivan" --module Nowhere --unit None --csv "$work/none.csv" && fail "the chart found a pair the log does not hold"
for pair in "Géographie / Реки" "Übungen / Zählen"; do
    grep -qxF "  $pair" "$work/chart.err" || fail "the chart does not list \"$pair\": $(cat "$work/chart.err")"
done
chart_of "$ivan" --module Géographie --unit Реки --csv "$work/ivan.csv" --png "$shots/chart-ivan.png" ||
    fail "vantaro-chart failed on Иван's log: $(cat "$work/chart.err")"
chart_of "$ivan" --module Übungen --unit Zählen --csv "$work/ivan-2.csv" --content "$german" ||
    fail "vantaro-chart failed on Иван's second unit: $(cat "$work/chart.err")"
chart_of "$zoe" --module Géographie --unit Fleuves --csv "$work/zoe.csv" --png "$shots/chart-zoe.png" --content "$lessons" ||
    fail "vantaro-chart failed on Zoë's log: $(cat "$work/chart.err")"
for csv in "$work/ivan.csv" "$work/ivan-2.csv" "$work/zoe.csv"; do
    [ "$(head -1 "$csv")" = $'Date,Corrects,Incorrects,Minutes,Decision\r' ] || fail "$csv has no header: $(head -1 "$csv")"
    [ "$(grep -c '' "$csv")" = 2 ] || fail "$csv holds $(grep -c '' "$csv") lines, not the header and one run"
done
grep -qE "^[0-9]{4}-[0-9][0-9]-[0-9][0-9],0,1," "$work/zoe.csv" || fail "Zoë's run is not 0 right and 1 wrong: $(cat "$work/zoe.csv")"
grep -qE "^[0-9]{4}-[0-9][0-9]-[0-9][0-9],1,0," "$work/ivan.csv" || fail "Иван's run is not 1 right: $(cat "$work/ivan.csv")"
[ -s "$shots/chart-ivan.png" ] && [ -s "$shots/chart-zoe.png" ] || fail "no chart drawn"

echo "$session: passed"
