#!/usr/bin/env bash
# The installed drill program with only the fonts the package depends on: on a private X server,
# with a fontconfig configuration that knows only the fonts-liberation folder, the learner goes
# from the folder chooser to the module screen and the practice screen of the installed sample,
# and no caption of any label or button shown on the way is cut. A probe loaded into the program
# (text-fit-probe/) measures each caption in the face the program really draws it in.
# Then the same with only DejaVu, the faces of a desktop without fonts-liberation: there captions
# must come out cut, or the check could not see the fault it is there for.
# Screenshots of both module screens go to SHOTS.
#
#   installed-fonts.sh PREFIX SOURCE_DIR SHOTS
set -euo pipefail
session=installed-fonts
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"

[ $# -eq 3 ] || fail "usage: installed-fonts.sh PREFIX SOURCE_DIR SHOTS"
prefix=$(realpath "$1")
source_dir=$(realpath "$2")
mkdir -p "$3"
shots=$(realpath "$3")
# The folders the package fonts-liberation and the DejaVu faces install.
liberation=/usr/share/fonts/truetype/liberation
dejavu=/usr/share/fonts/truetype/dejavu
for tool in Xvfb xdotool xdpyinfo import cmake fc-list; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
[ -x "$prefix/bin/vantaro" ] || fail "no installed program at $prefix/bin/vantaro"
[ -f "$liberation/LiberationSansNarrow-Regular.ttf" ] || fail "fonts-liberation is not installed in $liberation"
[ -f "$dejavu/DejaVuSerif.ttf" ] || fail "the DejaVu fonts are not installed in $dejavu"

work=$(mktemp -d)
cleanup() {
    stop_session
    rm -rf "$work"
}
trap cleanup EXIT

cmake -S "$source_dir/tests/e2e/text-fit-probe" -B "$work/probe" >"$work/probe.log" 2>&1 &&
    cmake --build "$work/probe" >>"$work/probe.log" 2>&1 || fail "the probe did not build: $(tail -20 "$work/probe.log")"

start_xvfb "$work/xvfb.log" || fail "Xvfb did not start: $(tail -3 "$work/xvfb.log" 2>/dev/null)"
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
echo "$session: X server on $DISPLAY"

# run_with_fonts NAME FOLDER: the installed program from its start to the practice screen with the
# fonts of FOLDER only; what the probe measured goes to $work/NAME.report.
run_with_fonts() {
    local name=$1 fonts=$2 report=$work/$1.report chooser nodata box form1
    mkdir -p "$work/$name/config" "$work/$name/share" "$work/$name/learner" "$work/$name/fc-cache"
    # The system's rules (which family stands in for which) with no font folder but the one given.
    cat >"$work/$name/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$fonts</dir>
  <cachedir>$work/$name/fc-cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF
    : >"$report"
    start_program "$work/$name.log" env FONTCONFIG_FILE="$work/$name/fonts.conf" HOME="$work/$name" \
        XDG_CONFIG_HOME="$work/$name/config" XDG_DATA_HOME="$work/$name/share" \
        QT_PLUGIN_PATH="$work/probe" QT_QPA_GENERIC_PLUGINS="textfitprobe:$report" "$prefix/bin/vantaro"
    # The faces the program can find are those of the folder alone.
    FONTCONFIG_FILE="$work/$name/fonts.conf" HOME="$work/$name" XDG_DATA_HOME="$work/$name/share" fc-list : file | grep -v "^$fonts/" | head -3 >"$work/$name.others" || true
    [ ! -s "$work/$name.others" ] || fail "with the fonts of $fonts only, fontconfig still lists: $(cat "$work/$name.others")"

    chooser=$(wait_window 'Where do you want to store your data\?')
    focus "$chooser"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$work/$name/learner"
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
    focus "$nodata"
    xdotool key Return
    box=$(wait_window 'Pellwick')
    focus "$box"
    xdotool type --delay 20 "Ann"
    xdotool key Return
    wait_gone 'Pellwick'
    form1=$(wait_window 'Vantaro')
    sleep 0.5
    screenshot "$name-module-screen.png" "$form1"
    click_twips "$form1" 840 2760 1215 495
    wait_window 'Practice' >/dev/null
    sleep 0.5
    screenshot "$name-practice-screen.png" "$(wait_window 'Practice')"
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    # The probe saw both screens: a caption of each is in its report.
    grep -q '^[a-z]* *"Vantaro" QLabel Label8 "Click on the Module"' "$report" ||
        fail "with the fonts of $fonts the probe measured no caption of the module screen: $(head -5 "$report"; tail -5 "$work/$name.log")"
    grep -q '^[a-z]* *"Practice" QLabel Label6 "Click on Unit:"' "$report" ||
        fail "with the fonts of $fonts the probe measured no caption of the practice screen: $(head -5 "$report")"
    echo "$session: $name: $(grep -c '^fits ' "$report") caption(s) fit, $(grep -c '^cut ' "$report") cut"
}

# --- The fonts the package depends on: every caption fits, drawn in the Liberation faces.
run_with_fonts liberation "$liberation"
if grep -q '^cut ' "$work/liberation.report"; then
    fail "with the fonts of fonts-liberation, captions are cut:
$(grep '^cut ' "$work/liberation.report")"
fi
grep -q ' in "Liberation Sans Narrow" ' "$work/liberation.report" && grep -q ' in "Liberation Serif" ' "$work/liberation.report" ||
    fail "the captions are not drawn in Liberation Sans Narrow and Liberation Serif: $(head -5 "$work/liberation.report")"

# --- Only DejaVu: the module and practice screens cut captions.
run_with_fonts dejavu "$dejavu"
for title in Vantaro Practice; do
    grep -q "^cut  \"$title\" " "$work/dejavu.report" ||
        fail "with only DejaVu no caption of the window \"$title\" is cut: the check would not see missing fonts"
done
echo "$session: with only DejaVu, as on a desktop without fonts-liberation:"
grep '^cut ' "$work/dejavu.report" | sed 's/^/  /'
echo "$session: passed"
