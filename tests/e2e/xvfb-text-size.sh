#!/usr/bin/env bash
# The windows at larger text sizes and desktop scales, on a private X server: text sizes 100 %,
# 150 % (reached with Ctrl++ on the module screen, and kept in the program's settings file) and
# 200 %, and QT_SCALE_FACTOR 1.25, 1.5 and 2; and 200 % with only the fallback faces of
# fonts-liberation. In each, the learner goes from the module screen to the practice screen, the
# drill screen with its answer shown and the summary. A probe loaded into the program
# (text-fit-probe/) measures every caption of a label or button in the face it is drawn in: none
# may be cut that is not cut at 100 % already. Each window's size is the laid-out size times the text size and the scale. OCR reads
# a few captions back from the screenshots of the larger sizes. The screenshots go to SHOTS.
#
#   xvfb-text-size.sh VANTARO SOURCE_DIR [SHOTS]
set -euo pipefail
session=xvfb-text-size
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
private_bus "$0" "$@"

[ $# -ge 2 ] || fail "usage: xvfb-text-size.sh VANTARO SOURCE_DIR [SHOTS]"
vantaro=$(realpath "$1")
source_dir=$(realpath "$2")
build_dir=$(dirname "$vantaro")
shots=${3:-${VANTARO_E2E_SHOTS:-$build_dir/e2e-text-size}}
liberation=/usr/share/fonts/truetype/liberation
[ -x "$vantaro" ] || fail "no program at $vantaro"
for tool in tesseract cmake; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done

work=$(mktemp -d)
cleanup() {
    if [ -d "$shots" ]; then
        for f in "$work"/*.report "$work"/*.log; do [ -f "$f" ] && cp "$f" "$shots/" || true; done
    fi
    stop_session
    rm -rf "$work"
}
trap cleanup EXIT
# The session of session.sh on a screen with room for the drill screen at twice its size.
for tool in Xvfb xdotool import xdpyinfo /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
mkdir -p "$shots"
rm -f "$shots"/*.png "$shots"/*.report
start_xvfb "$work/xvfb.log" 1920x1200x24 -noreset || fail "Xvfb did not start: $(tail -3 "$work/xvfb.log" 2>/dev/null)"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=C.UTF-8
desktop ready 2>>"$work/bus.log" || fail "the accessibility bus did not come up: $(tail -3 "$work/bus.log")"
echo "$session: X server on $DISPLAY"

cmake -S "$source_dir/tests/e2e/text-fit-probe" -B "$work/probe" >"$work/probe.log" 2>&1 &&
    cmake --build "$work/probe" >>"$work/probe.log" 2>&1 || fail "the probe did not build: $(tail -20 "$work/probe.log")"

mkdir -p "$work/content/Mots"
printf 'Mots\r\n' >"$work/content/modules.txt"
printf 'Animaux\r\nCouleurs\r\n' >"$work/content/Mots/units.txt"
printf '%s\r\n' "10 par minute" norand "Le chat" ans "the cat" id "Le chien" ans "the dog" id >"$work/content/Mots/Animaux.txt"
printf '%s\r\n' "10 par minute" "Rouge" ans "red" id >"$work/content/Mots/Couleurs.txt"

zoom=1
# The expression rounded to a whole number.
calc() { awk "BEGIN { printf \"%.0f\", $1 }"; }
# The middle of the control at left, top, width, height (twips) in window $1, at the zoom.
click_zoomed() {
    local x y
    x=$(calc "(2 * $2 + $4) / 30 * $zoom")
    y=$(calc "(2 * $3 + $5) / 30 * $zoom")
    xdotool mousemove --window "$1" "$x" "$y" click 1
}
# Window $1 is WIDTH x HEIGHT twips at the zoom, within a pixel for the rounding of each edge.
expect_zoomed_size() {
    local id=$1 got w h want_w want_h
    got=$(xdotool getwindowgeometry "$id" | sed -n 's/^ *Geometry: //p')
    w=${got%x*}
    h=${got#*x}
    want_w=$(calc "$2 / 15 * $zoom")
    want_h=$(calc "$3 / 15 * $zoom")
    [ $((w - want_w)) -le 2 ] && [ $((want_w - w)) -le 2 ] && [ $((h - want_h)) -le 2 ] && [ $((want_h - h)) -le 2 ] ||
        fail "$name: window \"$(xdotool getwindowname "$id")\" is $got pixels, not about ${want_w}x$want_h"
}
# OCR of screenshot $1 finds every word after it.
expect_ocr() {
    local shot=$1 text word
    shift
    text=$(tesseract "$shots/$shot" - 2>/dev/null | tr '\n' ' ')
    for word in "$@"; do
        case $text in *"$word"*) ;; *) fail "$name: OCR of $shot does not find \"$word\" in: $text" ;; esac
    done
    echo "$session: $name: OCR of $shot reads $*"
}

# run NAME PERCENT SCALE [FONT_FOLDER]: one session; the text size is set in the settings file
# before the start, except for 150 %, which the learner sets with Ctrl++.
run() {
    name=$1
    local percent=$2 scale=$3 fonts=${4:-} report=$work/$1.report form1 form2 fluency summary
    local config=$work/$name/config
    mkdir -p "$config" "$work/$name/learner" "$work/$name/home"
    [ "$percent" = 150 ] || printf '[View]\ntextSize=%s\n' "$percent" >"$config/Vantaro.conf"
    local fontenv=()
    if [ -n "$fonts" ]; then
        mkdir -p "$work/$name/fc-cache"
        cat >"$work/$name/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$fonts</dir>
  <cachedir>$work/$name/fc-cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF
        fontenv=(FONTCONFIG_FILE="$work/$name/fonts.conf")
    fi
    : >"$report"
    start_program "$work/$name.log" env "${fontenv[@]}" HOME="$work/$name/home" XDG_CONFIG_HOME="$config" \
        QT_SCALE_FACTOR="$scale" QT_PLUGIN_PATH="$work/probe" QT_QPA_GENERIC_PLUGINS="textfitprobe:$report" \
        "$vantaro" "$work/content"
    choose_folder "$work/$name/learner"
    answer_box 'Vantaro' ""
    answer_box 'Pellwick' "Ann"
    wait_gone 'Pellwick'
    form1=$(wait_window 'Vantaro')
    zoom=$scale
    if [ "$percent" = 150 ]; then
        focus "$form1"
        xdotool key --clearmodifiers ctrl+plus
        sleep 0.3
        xdotool key --clearmodifiers ctrl+plus
        sleep 0.5
        grep -qx 'textSize=150' "$config/Vantaro.conf" ||
            fail "$name: Ctrl++ twice did not keep 150 % in the settings file: $(cat "$config/Vantaro.conf" 2>/dev/null)"
    fi
    zoom=$(awk "BEGIN { print $percent / 100 * $scale }")
    sleep 0.5
    expect_zoomed_size "$form1" 9480 6390
    screenshot "$name-form1.png" "$form1"
    click_zoomed "$form1" 840 2760 1215 495

    form2=$(wait_window 'Practice')
    expect_zoomed_size "$form2" 9480 6480
    click_zoomed "$form2" 473 2088 1455 495
    sleep 0.5
    screenshot "$name-form2.png" "$form2"
    click_zoomed "$form2" 480 3240 1335 495

    fluency=$(wait_window 'Fluency')
    expect_zoomed_size "$fluency" 9345 7515
    focus "$fluency"
    access_key a
    sleep 0.3
    screenshot "$name-fluency.png" "$fluency"
    access_key s

    summary=$(wait_window 'Summary')
    expect_zoomed_size "$summary" 9480 7080
    sleep 0.5
    screenshot "$name-summary.png" "$summary"
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""

    # The probe saw every screen, and no caption is cut.
    for seen in '"Vantaro" QLabel Label8 ' '"Practice" QLabel Label6 ' '"Fluency" QPushButton Stop ' '"Summary" QPushButton Command2 '; do
        grep -q "^[a-z]* *$seen" "$report" || fail "$name: the probe measured no caption like $seen: $(head -5 "$report")"
    done
    # A caption cut at 100 % already is the layout's own (the summary's large initial is taller than
    # its label); any other is a fault of the larger size.
    grep '^cut ' "$report" | awk '{ print $2, $3, $4 }' | sort -u >"$work/$name.cut"
    [ "$name" != text-100 ] || cp "$work/$name.cut" "$work/as-laid-out.cut"
    if [ -n "$(comm -23 "$work/$name.cut" "$work/as-laid-out.cut")" ]; then
        fail "$name: captions are cut that fit at 100 %:
$(grep '^cut ' "$report" | grep -F -f <(comm -23 "$work/$name.cut" "$work/as-laid-out.cut"))"
    fi
    echo "$session: $name: $(grep -c '^fits ' "$report") caption(s) fit, none is cut but as at 100 % ($(wc -l <"$work/$name.cut"))"
}

run text-100 100 1
run text-150 150 1
run text-200 200 1
run scale-1.25 100 1.25
run scale-1.5 100 1.5
run scale-2 100 2
run text-200-liberation 200 1 "$liberation"

for name in text-200 scale-2 text-200-liberation; do
    expect_ocr "$name-form2.png" "Click on Timer" "Click on Unit" "Limit" "Min"
    expect_ocr "$name-fluency.png" "Le chat" "the cat" "Previous" "Read aloud"
    expect_ocr "$name-summary.png" "Select New Module"
done
echo "$session: passed"
