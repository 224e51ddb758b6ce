#!/usr/bin/env bash
# Checks the Debian package given without installing it on this machine: its file list, lintian,
# whether apt resolves its dependencies from Debian's packages, and the package unpacked into a
# temporary root, checked as an installation (scripts/check-installed-tree.sh) and run there, also
# with only the fonts it depends on (tests/e2e/installed-fonts.sh).
#   check-package.sh vantaro_VERSION_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(realpath "${1:?usage: check-package.sh DEB}")
version=$(sed -n 's/^project(Vantaro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check-package: FAILED: $*" >&2
    exit 1
}
echo "Package: $(basename "$deb")"
[ "$(basename "$deb")" = "vantaro_${version}_amd64.deb" ] || fail "the package is named $(basename "$deb")"

# --- The control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = vantaro ] && [ "$(field Version)" = "$version" ] && [ "$(field Architecture)" = amd64 ] ||
    fail "package $(field Package) $(field Version) $(field Architecture)"
[ "$(field Section)" = education ] || fail "section $(field Section), not education"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no maintainer or no description"
depends=$(field Depends)
# The libraries the programs link, and the fonts the windows are laid out for.
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 fonts-liberation; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
echo "  ok   control: section education, Depends: $depends"
# Read aloud: Qt TextToSpeech's library, and what it speaks through.
grep -q '\blibqt6texttospeech6\b' <<<"$depends" || fail "Depends lacks libqt6texttospeech6: $depends"
recommends=$(field Recommends)
for package in qt6-speech-speechd-plugin speech-dispatcher; do
    grep -q "\b$package\b" <<<"$recommends" || fail "Recommends lacks $package: $recommends"
done
echo "  ok   control: Recommends: $recommends"

# --- The file list: what an installation holds, under /usr, owned by root, with the usual modes.
dpkg-deb --contents "$deb" >"$work/contents"
# File names with blanks: everything after the fifth column.
awk '$1 ~ /^-/ { $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); sub(/^\.\/usr\//, ""); print }' "$work/contents" |
    LC_ALL=C sort >"$work/listed"
metainfo=$(grep -o '^share/metainfo/.*' "$work/listed" | head -1)
scripts/installed-files.sh "$(basename "${metainfo:-none}")" >"$work/expected"
if ! diff "$work/expected" "$work/listed" >"$work/diff"; then
    fail "dpkg-deb --contents differs from the files expected (< expected, > listed):
$(cat "$work/diff")"
fi
awk '$2 != "root/root" { print "owner " $2 ": " $0; bad = 1 }
     $1 ~ /^-/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" { print "mode: " $0; bad = 1 }
     $1 ~ /^d/ && $1 != "drwxr-xr-x" { print "mode: " $0; bad = 1 }
     END { exit bad }' "$work/contents" >"$work/modes" || fail "$(cat "$work/modes")"
echo "  ok   dpkg-deb --contents: $(wc -l <"$work/listed") files, as listed, root's, usual modes"

# --- lintian: no error; warnings and infos are shown.
lintian --display-info --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
grep -v 'running with root privileges' "$work/lintian" | sed 's/^/  lintian: /' || true
if grep -q '^E: ' "$work/lintian"; then fail "lintian reports errors"; fi
echo "  ok   lintian: no error"

# --- apt resolves the dependencies from Debian's packages, on this machine and on one with nothing
# installed; both only simulated.
if ! apt-get install --simulate "$deb" >"$work/apt" 2>&1; then fail "apt-get install --simulate: $(tail -5 "$work/apt")"; fi
grep -q '^Inst vantaro ' "$work/apt" || fail "apt-get install --simulate would not install vantaro: $(tail -5 "$work/apt")"
: >"$work/empty-status"
if ! apt-get install --simulate -o Dir::State::status="$work/empty-status" "$deb" >"$work/apt-fresh" 2>&1; then
    fail "on a machine with nothing installed, apt-get install --simulate: $(tail -5 "$work/apt-fresh")"
fi
grep -q '^Inst libqt6widgets6 ' "$work/apt-fresh" || fail "on a machine with nothing installed, apt would not bring Qt: $(tail -5 "$work/apt-fresh")"
grep -q '^Inst fonts-liberation ' "$work/apt-fresh" ||
    fail "on a machine with nothing installed, apt would not bring fonts-liberation: $(tail -5 "$work/apt-fresh")"
echo "  ok   apt-get install --simulate resolves: here $(grep -c '^Inst ' "$work/apt") package(s), on an empty machine $(grep -c '^Inst ' "$work/apt-fresh")"

# --- Unpacked into a temporary root: the installation checks, and the programs run from there,
# also in windows (screenshots beside the package, in renders/package).
dpkg-deb -x "$deb" "$work/root"
scripts/check-installed-tree.sh "$work/root/usr"
tests/e2e/installed-windows.sh "$work/root/usr" . "$(dirname "$deb")/renders/package"
tests/e2e/installed-fonts.sh "$work/root/usr" . "$(dirname "$deb")/renders/package-fonts"
echo "check-package: passed"
