#!/usr/bin/env bash
# Installs the build given (build/ by default) into a temporary prefix with `cmake --install`,
# checks what is installed there (scripts/check-installed-tree.sh), then runs the installed
# programs in real windows (tests/e2e/installed-windows.sh), the drill program also with only the
# fonts the package depends on (tests/e2e/installed-fonts.sh); their screenshots go to
# BUILD/renders/installed and BUILD/renders/installed-fonts.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"
scripts/check-installed-tree.sh "$prefix"
tests/e2e/installed-windows.sh "$prefix" . "$build/renders/installed"
tests/e2e/installed-fonts.sh "$prefix" . "$build/renders/installed-fonts"
