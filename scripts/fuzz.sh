#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/, runs every corpus file as a regression
# input, then fuzzes each target for a bounded time (FUZZ_SECONDS, 5 by default).
# With --configure it only configures build-fuzz/, which gives the lint its compile database.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-5}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTARO_FUZZ=ON \
  -DVANTARO_WINDOWS=OFF -DVANTARO_BENCH=OFF >/dev/null
[ "${1:-}" = "--configure" ] && exit 0
cmake --build build-fuzz -j"$(nproc)" >/dev/null
# Any sanitizer report stops a run; the logs are read for one as well, so that a report that
# did not stop it (a warning, a leak found at exit) fails the smoke all the same.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
report='runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer|ERROR: UndefinedBehaviorSanitizer|WARNING: .*Sanitizer|SUMMARY: [A-Za-z]*Sanitizer'
status=0
for target in build-fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=fuzz/corpus/${name#fuzz_}
  mkdir -p "$corpus"
  work=$(mktemp -d)
  # Regression inputs first: every file of the corpus once.
  if ! "$target" -runs=0 -artifact_prefix="$work/" "$corpus" >"$work/replay.log" 2>&1 || grep -qE "$report" "$work/replay.log"; then
    echo "FAIL $name: a corpus input crashes or brings a sanitizer report"; tail -30 "$work/replay.log"; status=1; continue
  fi
  if ! "$target" -max_total_time="$seconds" -timeout=10 -artifact_prefix="$work/" -rss_limit_mb=2048 -print_final_stats=1 \
      "$work" "$corpus" >"$work/fuzz.log" 2>&1 || grep -qE "$report" "$work/fuzz.log"; then
    echo "FAIL $name"; grep -E -m5 "$report" "$work/fuzz.log"; tail -40 "$work/fuzz.log"; status=1; continue
  fi
  runs=$(grep -E '^stat::number_of_executed_units' "$work/fuzz.log" | awk '{print $2}')
  echo "ok   $name: ${runs:-?} executions in ${seconds}s, corpus replayed"
  rm -rf "$work"
done
exit $status
