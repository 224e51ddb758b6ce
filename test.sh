#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless. Exits non-zero on any failure.
#   build/       the normal build and its tests
#   build-asan/  the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

scripts/build.sh build
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== The tests again under AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/build.sh build-asan -DVANTARO_SANITIZE=ON -DVANTARO_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "== Fuzz smoke: every corpus input, then a few seconds of fuzzing per reader"
scripts/fuzz.sh
