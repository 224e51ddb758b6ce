#!/usr/bin/env bash
# Starts Vantaro on the content folder given (relative to the folder you stand in), or on the
# bundled sample content. First installs the Debian packages that building and running need, when
# any is missing, and builds the program and its tools in build/ when anything changed. Prints
# nothing of its own unless something is wrong or being built.
#   VANTARO_BUILD_DIR  the build folder (build/ beside this script by default)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${VANTARO_BUILD_DIR:-$here/build}

# Where the windows go, the way Qt chooses: without a display there is nothing to start.
has_display() {
    case "${QT_QPA_PLATFORM:-}" in
        "") [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] ;;
        xcb*) [ -n "${DISPLAY:-}" ] ;;
        wayland*) [ -n "${WAYLAND_DISPLAY:-}" ] ;;
        *) true ;;  # offscreen and the like
    esac
}
info_only=no
if [ $# -eq 1 ] && { [ "$1" = --help ] || [ "$1" = -h ] || [ "$1" = --version ]; }; then info_only=yes; fi
if [ $info_only = no ] && ! has_display; then
    echo "run.sh: no display to show Vantaro's windows on (DISPLAY and WAYLAND_DISPLAY are not set); run it in a desktop session" >&2
    exit 1
fi

"$here/scripts/install-deps.sh" --run

# A first configuration leaves out the tests and benchmarks (./test.sh turns them on).
if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "run.sh: building Vantaro in $build (the first build takes a few minutes)" >&2
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTARO_TESTS=OFF -DVANTARO_BENCH=OFF >/dev/null
fi
# Only what was compiled or linked is shown; a build with nothing to do shows nothing.
set +e
cmake --build "$build" -j"$(nproc)" --target vantaro vantaro-chart vantaro-content vantaro-cipher 2>&1 |
    grep -v -E '^\[ *[0-9]+%\] (Built target|Automatic (MOC|RCC|UIC) for target)|^Consolidate compiler generated dependencies|^(gmake|make)(\[[0-9]+\])?: (Entering|Leaving) directory'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
    echo "run.sh: the build failed" >&2
    exit "$status"
fi

[ $# -gt 0 ] || set -- "$here/sample/plain"
exec "$build/vantaro" "$@"
