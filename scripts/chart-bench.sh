#!/usr/bin/env bash
# Builds and runs the chart's benchmarks (not part of the tests), its windows on a private X
# server with a 1280x800 screen. Without arguments every benchmark runs five times and the
# medians count; any arguments go to Google Benchmark instead (e.g. --benchmark_filter=Class).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
# The bench's folders and the children's Qt settings stay out of /tmp and the developer's own.
export TMPDIR=$PWD/build/bench-tmp
export XDG_CONFIG_HOME=$TMPDIR/config
mkdir -p "$XDG_CONFIG_HOME"
# shellcheck source=../tests/e2e/xvfb.sh
source tests/e2e/xvfb.sh
trap stop_xvfb EXIT
start_xvfb "$TMPDIR/xvfb.log" 1280x800x24 || { echo "chart-bench: Xvfb did not start" >&2; exit 1; }
unset QT_QPA_PLATFORM
if [ $# -eq 0 ]; then
  set -- --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
echo "Machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg)"
build/chart/chart_bench "$@"
