#!/usr/bin/env bash
# ./run.sh as a user meets it: without a display it says so and ends with status 1 at once,
# installing and building nothing; with nothing to rebuild it prints nothing before the program
# starts, and a relative content folder is the one in the folder the user stands in.
#
#   run-script.sh SOURCE_DIR BUILD_DIR
#
# BUILD_DIR is a build folder that is up to date (the one the tests were built in).
set -euo pipefail
session=run-script
# shellcheck source=tests/e2e/session.sh
source "$(dirname "$0")/session.sh"
private_bus "$0" "$@"

[ $# -eq 2 ] || fail "usage: run-script.sh SOURCE_DIR BUILD_DIR"
run_sh=$(realpath "$1")/run.sh
build=$(realpath "$2")
[ -x "$run_sh" ] || fail "no run.sh at $run_sh"
[ -x "$build/vantaro" ] || fail "no program in $build"

work=$(mktemp -d)
shots=$work/shots
cleanup() {
    stop_session
    rm -rf "$work"
}
trap cleanup EXIT

# --- No display: a message, status 1, within a second; no package tool and no build tool is
# called (stand-ins on the PATH would log it) and no build folder is made.
mkdir -p "$work/bin"
for tool in cmake dpkg-query apt-get sudo make; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/called"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done
status=0
start=$(date +%s%N)
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$work/bin:$PATH" VANTARO_BUILD_DIR="$work/new-build" \
    "$run_sh" lessons >"$work/out" 2>"$work/err" || status=$?
elapsed=$((($(date +%s%N) - start) / 1000000))
[ "$status" = 1 ] || fail "run.sh without a display ended with status $status, not 1"
[ "$elapsed" -lt 1000 ] || fail "run.sh without a display took $elapsed ms"
[ ! -s "$work/out" ] || fail "run.sh without a display printed: $(cat "$work/out")"
grep -q "no display" "$work/err" || fail "run.sh without a display said: $(cat "$work/err")"
[ "$(grep -c '' "$work/err")" = 1 ] || fail "run.sh without a display said more than one line: $(cat "$work/err")"
[ ! -e "$work/called" ] || fail "run.sh without a display called: $(cat "$work/called")"
[ ! -e "$work/new-build" ] || fail "run.sh without a display made a build folder"
echo "$session: no display: status 1 in $elapsed ms, nothing installed or built"

# --- Nothing to rebuild: nothing printed before the program's first window, and the content
# folder "lessons" is the one beside the user, not one in the repository. The build it asks for
# names every program the package installs (each has its manual page), so the tools the README
# says are built beside the program are there too.
mkdir -p "$work/logging-bin"
real_cmake=$(command -v cmake)
printf '#!/bin/sh\necho "$*" >>"%s/cmake-calls"\nexec "%s" "$@"\n' "$work" "$real_cmake" >"$work/logging-bin/cmake"
chmod +x "$work/logging-bin/cmake"
start_session
export HOME=$work/home
mkdir -p "$HOME" "$work/desk/lessons"
printf 'Maps\r\n' >"$work/desk/lessons/modules.txt"
cd "$work/desk"
start_program "$work/run.log" env PATH="$work/logging-bin:$PATH" VANTARO_BUILD_DIR="$build" "$run_sh" lessons
chooser=$(wait_window 'Where do you want to store your data\?')
[ ! -s "$work/run.log" ] || fail "run.sh with nothing to rebuild printed: $(cat "$work/run.log")"
# run.sh has become the program itself, started in the user's folder on "lessons".
[ "$(readlink "/proc/$app_pid/exe")" = "$(realpath "$build/vantaro")" ] ||
    fail "run.sh did not start the program: $(readlink "/proc/$app_pid/exe")"
[ "$(tr '\0' ' ' <"/proc/$app_pid/cmdline")" = "$build/vantaro lessons " ] ||
    fail "the program was started as: $(tr '\0' ' ' <"/proc/$app_pid/cmdline")"
[ "$(readlink "/proc/$app_pid/cwd")" = "$work/desk" ] || fail "the program runs in $(readlink "/proc/$app_pid/cwd")"
build_call=$(grep -- '--build' "$work/cmake-calls" 2>/dev/null) || fail "run.sh did not call cmake --build"
for page in "$(dirname "$run_sh")"/docs/man/*.1; do
    program=$(basename "$page" .1)
    grep -q -- " $program\( \|$\)" <<<"$build_call" || fail "run.sh does not build $program: cmake $build_call"
    [ -x "$build/$program" ] || [ -x "$build/tools/$program" ] || [ -x "$build/chart/$program" ] ||
        fail "run.sh built no $program in $build"
done
echo "$session: run.sh builds every program: cmake $build_call"
focus "$chooser"
xdotool key Escape
expect_end 0 "Cancel in the folder chooser"
[ ! -s "$work/run.log" ] || fail "run.sh printed: $(cat "$work/run.log")"

echo "$session: passed"
