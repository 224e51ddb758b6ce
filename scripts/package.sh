#!/usr/bin/env bash
# Installs what building the package needs when it is missing (no test tools), then builds the
# Debian package in build-deb/ (or the folder given): the programs compiled with Debian's build
# flags (hardening included), no tests or benchmarks, packaged by CPack. Prints the path of the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-deb}
scripts/install-deps.sh --package >&2
# The flags Debian's own packages are built with.
. scripts/debian-flags.sh
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTARO_TESTS=OFF -DVANTARO_BENCH=OFF \
  -DVANTARO_WERROR=ON >/dev/null
cmake --build "$dir" -j"$(nproc)" >/dev/null
rm -f "$dir"/vantaro_*.deb
if ! (cd "$dir" && cpack -G DEB >"cpack.log" 2>&1); then
  cat "$dir/cpack.log" >&2
  exit 1
fi
shopt -s nullglob
debs=("$dir"/vantaro_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "package: expected one vantaro_*.deb in $dir, found ${#debs[@]}" >&2; exit 1; }
echo "${debs[0]}"
