#!/usr/bin/env bash
# What scripts/package.sh installs on a machine that only builds the package: on a machine where
# nothing is installed (a stand-in dpkg-query finds nothing), it asks apt for what building and
# packaging need and for no test tool. And what it asks for is enough: every tool the build and
# cpack -G DEB call comes from one of those packages, from what they depend on, or from Debian's
# essential packages.
#
#   package-deps.sh SOURCE_DIR
set -euo pipefail
session=package-deps
fail() {
    echo "$session: FAILED: $*" >&2
    exit 1
}
[ $# -eq 1 ] || fail "usage: package-deps.sh SOURCE_DIR"
source_dir=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Stand-ins: nothing is installed, root rights are at hand, apt only logs, and the build stops at
# its first cmake call, after the installation.
mkdir -p "$work/bin"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
printf '#!/bin/sh\necho "$*" >>"%s/apt-calls"\n' "$work" >"$work/bin/apt-get"
printf '#!/bin/sh\necho "$*" >>"%s/cmake-calls"\nexit 1\n' "$work" >"$work/bin/cmake"
chmod +x "$work/bin/"*
# A copy of the scripts, so that nothing is built in the source tree.
mkdir -p "$work/tree"
cp -r "$source_dir/scripts" "$work/tree/"
PATH="$work/bin:$PATH" "$work/tree/scripts/package.sh" "$work/build-deb" >"$work/out" 2>&1 && fail "package.sh went on past the stand-in cmake"
grep -q -- '--build\|-S \.' "$work/cmake-calls" 2>/dev/null || fail "package.sh did not come to the build: $(tail -5 "$work/out")"
install=$(grep '^install ' "$work/apt-calls" 2>/dev/null) || fail "package.sh installed nothing on an empty machine: $(tail -5 "$work/out")"
asked=()
for word in $install; do
    case $word in install | -*) ;; *) asked+=("$word") ;; esac
done
echo "$session: package.sh asks apt for: ${asked[*]}"

# No test tool.
for tool in libgtest-dev libgmock-dev googletest libbenchmark-dev clang clang-format clang-tidy xvfb xdotool \
    imagemagick python3-pyatspi at-spi2-core lintian openbox desktop-file-utils appstream poppler-utils; do
    for p in "${asked[@]}"; do
        [ "$p" != "$tool" ] || fail "package.sh installs the test tool $tool"
    done
done
# What building needs.
for needed in build-essential cmake qt6-base-dev librsvg2-bin dpkg-dev file; do
    printf '%s\n' "${asked[@]}" | grep -qx "$needed" || fail "package.sh does not install $needed"
done

# Enough: the package of every tool the build and the packaging call is among those asked for,
# what they depend on, or essential.
apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces --no-enhances \
    "${asked[@]}" 2>/dev/null | sed -n 's/^  *\(Pre\)\{0,1\}Depends: <\{0,1\}\([^:>]*\).*/\2/p; s/^\([a-z0-9][^ :]*\).*/\1/p' |
    sort -u >"$work/brought"
dpkg-query -W -f='${Package} ${Essential}\n' 2>/dev/null | awk '$2 == "yes" { print $1 }' >>"$work/brought"
for tool in cmake cpack c++ make strip objcopy gzip rsvg-convert dpkg-buildflags dpkg-shlibdeps dpkg-deb file pkg-config; do
    path=$(command -v "$tool") || fail "$tool is not on this machine"
    # With /usr merged, a package may list the file under /bin.
    owner=""
    for file in "$(realpath "$path")" "$path" "${path#/usr}"; do
        owner=$(dpkg-query -S "$file" 2>/dev/null) && break
    done
    [ -n "$owner" ] || fail "no package holds $path"
    owner=${owner%%:*}
    grep -qx "$owner" "$work/brought" || fail "$tool ($owner) comes with none of the packages package.sh installs"
done
echo "$session: every tool the package build calls comes with them"
echo "$session: passed"
