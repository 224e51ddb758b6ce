#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/, runs every corpus file as a regression
# input, then fuzzes each target for a bounded time (FUZZ_SECONDS, 5 by default), as many at once
# as there are cores.
# With --configure it only configures build-fuzz/, which gives the lint its compile database.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-5}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTARO_FUZZ=ON \
  -DVANTARO_WINDOWS=OFF -DVANTARO_BENCH=OFF -DVANTARO_TESTS=OFF >/dev/null
[ "${1:-}" = "--configure" ] && exit 0
jobs=$(nproc)
cmake --build build-fuzz -j"$jobs" >/dev/null
# Any sanitizer report stops a run; the logs are read for one as well, so that a report that
# did not stop it (a warning, a leak found at exit) fails the smoke all the same.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
report='runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer|ERROR: UndefinedBehaviorSanitizer|WARNING: .*Sanitizer|SUMMARY: [A-Za-z]*Sanitizer'
# fuzz_one TARGET RESULT: replays and fuzzes one target, its lines of the summary in RESULT; fails
# when the target does.
fuzz_one() {
  local target=$1 result=$2 name corpus work runs
  name=$(basename "$target")
  corpus=fuzz/corpus/${name#fuzz_}
  mkdir -p "$corpus"
  work=$(mktemp -d)
  # Regression inputs first: every file of the corpus once.
  if ! "$target" -runs=0 -artifact_prefix="$work/" "$corpus" >"$work/replay.log" 2>&1 || grep -qE "$report" "$work/replay.log"; then
    { echo "FAIL $name: a corpus input crashes or brings a sanitizer report"; tail -30 "$work/replay.log"; } >"$result"
    return 1
  fi
  if ! "$target" -max_total_time="$seconds" -timeout=10 -artifact_prefix="$work/" -rss_limit_mb=2048 -print_final_stats=1 \
      "$work" "$corpus" >"$work/fuzz.log" 2>&1 || grep -qE "$report" "$work/fuzz.log"; then
    { echo "FAIL $name"; grep -E -m5 "$report" "$work/fuzz.log"; tail -40 "$work/fuzz.log"; } >"$result"
    return 1
  fi
  runs=$(grep -E '^stat::number_of_executed_units' "$work/fuzz.log" | awk '{print $2}')
  echo "ok   $name: ${runs:-?} executions in ${seconds}s, corpus replayed" >"$result"
  rm -rf "$work"
}

# The targets run side by side, one per core, each on its own core's time; their results are
# printed in the targets' order.
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
targets=()
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] && targets+=("$target")
done
status=0
running=0
for i in "${!targets[@]}"; do
  if [ $running -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "${targets[$i]}" "$results/$i" &
  running=$((running + 1))
done
while [ $running -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
for i in "${!targets[@]}"; do
  cat "$results/$i"
done
exit $status
