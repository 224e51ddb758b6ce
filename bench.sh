#!/usr/bin/env bash
# Builds and runs the benchmarks (not part of the tests), then prints each figure against its
# baseline and goal, and the timelines of the unit starts measured on X. Without arguments every
# benchmark runs five times and the medians count; any arguments go to Google Benchmark instead
# (e.g. --benchmark_filter=UnitStart). The bench's own process runs offscreen (the logic's own
# cost); the X figures run the program on an Xvfb of their own, started here as the end-to-end
# tests start theirs (tests/e2e/xvfb.sh) and named to the bench in VANTARO_BENCH_DISPLAY.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build
export QT_QPA_PLATFORM=offscreen
# The bench's folders, and the folder chooser's remembered place, live apart from /tmp and from
# the developer's own Qt settings: a /tmp that the tests have filled and emptied many thousand
# times makes the kernel's watch on it slow (tens of milliseconds), and that is not the program.
export TMPDIR=$PWD/build/bench-tmp
export XDG_CONFIG_HOME=$TMPDIR/config
mkdir -p "$XDG_CONFIG_HOME"
# The server outlives its clients (-noreset), so that the next benchmark's clients find it as it
# was; the bench's own process keeps the display it had.
# shellcheck source=tests/e2e/xvfb.sh
source tests/e2e/xvfb.sh
trap stop_xvfb EXIT
own_display=${DISPLAY-}
if start_xvfb "$TMPDIR/bench-xvfb.log" 1280x1024x24 -noreset; then
  export VANTARO_BENCH_DISPLAY=$DISPLAY
else
  echo "No X server for the X figures: Xvfb did not come up; see $TMPDIR/bench-xvfb.log" >&2
fi
if [ -n "$own_display" ]; then export DISPLAY=$own_display; else unset DISPLAY; fi
if [ $# -eq 0 ]; then
  set -- --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
echo "Machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
build/bench/vantaro_bench "$@" 2> >(grep -v -e 'propagateSizeHints' -e 'XDG_RUNTIME_DIR' >&2)
