#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless, then prints a summary of its
# phases. Exits non-zero when any phase fails; a failing phase does not stop the ones after it,
# except those that need what it builds.
#   build/       the normal build and its tests
#   build-asan/  the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
#   build-fuzz/  the libFuzzer targets (the lint configures it for its compile database)
#   build-deb/   the Debian package
set -uo pipefail
cd "$(dirname "$0")"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

names=()
results=()
times=()
status=0

# phase NAME FUNCTION: runs the function with errexit on, records passed/FAILED and the time,
# and leaves the result in $ok (yes or no). It is never called as a condition: errexit would be
# off inside the function.
phase() {
    local name=$1 fn=$2 start rc
    echo "== $name"
    start=$(date +%s)
    (set -e; "$fn")
    rc=$?
    names+=("$name")
    times+=($(($(date +%s) - start)))
    if [ $rc -eq 0 ]; then results+=(passed); ok=yes; else results+=(FAILED); ok=no; status=1; fi
}
skip() {
    names+=("$1")
    results+=("skipped ($2 failed)")
    times+=(0)
    status=1
}

install_deps() { scripts/install-deps.sh; }
# The tests and benchmarks are named: a build folder that run.sh made first leaves them out.
# With the package's flags: the tests run what the package ships, and the package build takes
# the objects from the compiler cache.
build_normal() {
    . scripts/debian-flags.sh
    scripts/build.sh build -DVANTARO_WERROR=ON -DVANTARO_TESTS=ON -DVANTARO_BENCH=ON
}
run_tests() { ctest --test-dir build --output-on-failure -j"$jobs"; }
check_format() { scripts/format.sh --check; }
lint_all() { scripts/lint.sh --all; }
sanitizers() {
    scripts/build.sh build-asan -DVANTARO_SANITIZE=ON -DVANTARO_BENCH=OFF -DVANTARO_WERROR=ON -DVANTARO_TESTS=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build-asan --output-on-failure -j"$jobs"
}
fuzz_smoke() { scripts/fuzz.sh; }
install_check() { scripts/check-install.sh build; }
package_check() {
    local deb
    deb=$(scripts/package.sh)
    scripts/check-package.sh "$deb"
}

phase "install what is missing" install_deps
if [ $ok = yes ]; then
    phase "format" check_format
    phase "build" build_normal
    built=$ok
    # These need the build: the tests run it, the lint reads its compile database, the install
    # check installs it.
    if [ $built = yes ]; then phase "tests" run_tests; else skip "tests" "build"; fi
    if [ $built = yes ]; then phase "lint" lint_all; else skip "lint" "build"; fi
    if [ $built = yes ]; then phase "install check" install_check; else skip "install check" "build"; fi
    phase "package (build and check)" package_check
    phase "sanitizers (build and tests)" sanitizers
    phase "fuzz smoke" fuzz_smoke
fi

echo
echo "== Summary"
for i in "${!names[@]}"; do
    printf '  %-32s %-22s %5ss\n' "${names[$i]}" "${results[$i]}" "${times[$i]}"
done
[ $status -eq 0 ] && echo "All phases passed." || echo "Some phase failed."
exit $status
