#!/usr/bin/env bash
# Builds, then takes the chart's pictures for the README: the chart of the sample log as the
# program writes it (--png), and screenshots of the real windows on a private X server with a
# 1280x800 screen: a learner's chart with phases, the aim star and decision flags, its right-click
# menu, the class view, and the frame table of a unit. Copies them to docs/images.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
export TMPDIR=$PWD/build/renders/tmp
export XDG_CONFIG_HOME=$TMPDIR/config
mkdir -p "$XDG_CONFIG_HOME"
QT_QPA_PLATFORM=offscreen build/chart/chart_tests --gtest_filter='ChartDocImages.*:Render.PngOfTheSampleLog' >/dev/null
cp build/renders/chart-sample.png docs/images/chart.png

# shellcheck source=../tests/e2e/xvfb.sh
source tests/e2e/xvfb.sh
chart_pid=""
finish() {
    [ -n "$chart_pid" ] && kill "$chart_pid" 2>/dev/null && wait "$chart_pid" 2>/dev/null
    stop_xvfb
}
trap finish EXIT
start_xvfb "$TMPDIR/xvfb.log" 1280x800x24 || { echo "render-chart-images: Xvfb did not start" >&2; exit 1; }
unset QT_QPA_PLATFORM

# A copy of the learner's folder, so that nothing done here can change the fixture.
learner=$TMPDIR/learner
rm -rf "$learner"
cp -r chart/tests/fixtures/decide "$learner"

# shot TITLE FILE COMMAND...: starts the command, waits for its window, checks that the window
# fits the screen, and saves the window as FILE.
shot() {
    local title=$1 file=$2 wid geometry
    shift 2
    "$@" >"$TMPDIR/chart.log" 2>&1 &
    chart_pid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^$title\$" | head -1)
    sleep 1  # the first paint
    geometry=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
    echo "render-chart-images: \"$title\" is $geometry on the 1280x800 screen"
    local w=${geometry%x*} h=${geometry#*x}
    if [ "$w" -gt 1280 ] || [ "$h" -gt 800 ]; then echo "render-chart-images: too big for the screen" >&2; exit 1; fi
    import -window "$wid" "docs/images/$file"
}
close_chart() {
    kill "$chart_pid" && wait "$chart_pid" 2>/dev/null || true
    chart_pid=""
}

shot "Vantaro chart" chart-window.png build/chart/vantaro-chart "$learner"
# The right-click menu of a day, over the chart: the whole screen, since the menu is a window
# of its own.
xdotool mousemove 385 420 click 3
sleep 1
import -window root -crop 1240x740+0+0 docs/images/chart-menu.png
xdotool key Escape
close_chart

shot "Vantaro chart: class" chart-class.png build/chart/vantaro-chart --class build/renders/chart-docs/class
close_chart

# The frame table of a learner's unit, opened from the chart by its key (View, Ctrl+F).
frames=build/renders/chart-docs/frames
build/chart/vantaro-chart "$frames/learner" --content "$frames/content" >"$TMPDIR/chart.log" 2>&1 &
chart_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Vantaro chart\$" | head -1)
sleep 1
xdotool windowfocus --sync "$wid" key ctrl+f
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Vantaro chart: frames of Maths / Sevens\$" | head -1)
sleep 1
import -window "$wid" docs/images/chart-frames.png
close_chart
echo "render-chart-images: docs/images/chart.png, chart-window.png, chart-menu.png, chart-class.png, chart-frames.png"
