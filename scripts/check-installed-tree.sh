#!/usr/bin/env bash
# Checks an installed Vantaro under PREFIX (a `cmake --install` prefix, or usr/ of an unpacked
# package): every file in place and nothing else, menu entries, metainfo and manual pages that
# their validators pass, and the installed programs at work: each prints the project's version
# and the chart draws a sample log as a PNG.
#   check-installed-tree.sh PREFIX
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
prefix=$(realpath "${1:?usage: check-installed-tree.sh PREFIX}")
version=$(sed -n 's/^project(Vantaro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "check-installed-tree: no project version in CMakeLists.txt" >&2; exit 1; }

failures=0
fail() {
    echo "  FAILED: $*" >&2
    failures=$((failures + 1))
}
ok() { echo "  ok   $*"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The programs run from elsewhere than the source tree and with no display.
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY

echo "Installed tree: $prefix"

# --- The files: exactly those expected.
shopt -s nullglob
metainfos=("$prefix"/share/metainfo/*.metainfo.xml)
shopt -u nullglob
if [ ${#metainfos[@]} -ne 1 ]; then
    fail "share/metainfo holds ${#metainfos[@]} metainfo files, not 1"
    metainfos=("$prefix/share/metainfo/missing.metainfo.xml")
fi
metainfo=${metainfos[0]}
scripts/installed-files.sh "$(basename "$metainfo")" >"$work/expected"
(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) >"$work/found"
missing=$(LC_ALL=C comm -23 "$work/expected" "$work/found")
extra=$(LC_ALL=C comm -13 "$work/expected" "$work/found")
[ -z "$missing" ] || fail "missing: $(echo "$missing" | tr '\n' ' ')"
[ -z "$extra" ] || fail "installed beyond the list: $(echo "$extra" | tr '\n' ' ')"
[ -z "$missing$extra" ] && ok "$(wc -l <"$work/expected") files, as listed"
diff -r sample "$prefix/share/vantaro/sample" >/dev/null && ok "sample content byte for byte" ||
    fail "the installed sample content differs from sample/"
executables=$(cd "$prefix" && find . -type f -perm /111 | sed 's|^\./||' | LC_ALL=C sort)
[ "$executables" = "$(grep '^bin/' "$work/expected")" ] && ok "only the programs are executable" ||
    fail "executable files: $(echo "$executables" | tr '\n' ' ')"

# --- The icon: the scalable drawing and its renderings, of the sizes their folders name.
for size in 48 256; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/vantaro.png
    [ -f "$png" ] || continue
    got=$(identify -format '%m %wx%h %k' "$png" 2>/dev/null || echo "unreadable")
    read -r format dims colours <<<"$got"
    if [ "$format $dims" = "PNG ${size}x$size" ] && [ "${colours:-0}" -gt 50 ]; then
        ok "icon ${size}x$size ($colours colours)"
    else
        fail "icon ${size}x$size is $got"
    fi
done
rsvg-convert --width=16 --height=16 "$prefix/share/icons/hicolor/scalable/apps/vantaro.svg" -o "$work/16.png" 2>/dev/null &&
    ok "the scalable icon renders" || fail "the scalable icon does not render"

# --- The menu entries.
for entry in "$prefix"/share/applications/*.desktop; do
    name=$(basename "$entry")
    if out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ]; then ok "desktop-file-validate $name"; else
        fail "desktop-file-validate $name: $out"
    fi
    program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ -n "$program" ] && [ -x "$prefix/bin/$program" ] || fail "$name starts \"$program\", which is not installed in bin/"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$name names the icon \"$icon\", which is not installed"
done

# --- The AppStream metainfo.
if [ -f "$metainfo" ]; then
    name=$(basename "$metainfo")
    if out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then ok "appstreamcli validate --no-net $name"; else
        fail "appstreamcli validate --no-net $name: $out"
    fi
    id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
    [ "$id.metainfo.xml" = "$name" ] || fail "the metainfo file $name holds the id $id"
    for launchable in $(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo"); do
        [ -f "$prefix/share/applications/$launchable" ] || fail "the metainfo launches $launchable, which is not installed"
    done
    shots=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")
    [ -n "$shots" ] || fail "the metainfo shows no screenshot"
    for url in $shots; do
        image=docs/images/$(basename "$url")
        [ -f "$image" ] && grep -qF "($image)" README.md || fail "the screenshot $url is no image of the README"
    done
    release=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo" | head -1)
    [ "$release" = "$version" ] && ok "newest release in the metainfo: $release" ||
        fail "the newest release in the metainfo is \"$release\", the project's version $version"
fi

# --- The manual pages: every one renders, without a warning.
for page in "$prefix"/share/man/man1/*.1.gz; do
    name=$(basename "$page" .1.gz)
    if LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$work/page" 2>"$work/warnings" &&
        [ ! -s "$work/warnings" ] && grep -q "^NAME" "$work/page" && grep -Eq "^ *$name +- " "$work/page"; then
        ok "man -l $name.1 ($(wc -l <"$work/page") lines, no warnings)"
    else
        fail "man -l $name.1: $(head -5 "$work/warnings")"
    fi
    # SEE ALSO names every other program of the package.
    sed -n '/^SEE ALSO/,/^[A-Z]/p' "$work/page" >"$work/see-also"
    for other in "$prefix"/bin/*; do
        other=$(basename "$other")
        [ "$other" = "$name" ] || grep -Eq "(^|[ ,])$other\(1\)" "$work/see-also" ||
            fail "man -l $name.1: SEE ALSO does not name $other(1)"
    done
done

# --- The installed programs.
cd "$work"
for program in "$prefix"/bin/*; do
    name=$(basename "$program")
    if readelf -d "$program" 2>/dev/null | grep -qE 'RPATH|RUNPATH'; then fail "$name carries a library search path"; fi
    got=$("$program" --version 2>&1) || true
    [ "$got" = "$name $version" ] && ok "$name --version: $got" || fail "$name --version said \"$got\", not \"$name $version\""
done
if "$prefix/bin/vantaro-chart" "$source/chart/tests/fixtures/sample" --png "$work/chart.png" 2>"$work/chart.err"; then
    got=$(identify -format '%m %wx%h' "$work/chart.png" 2>/dev/null || echo "unreadable")
    [ "$got" = "PNG 1280x820" ] && ok "vantaro-chart --png charts the sample log ($got)" ||
        fail "vantaro-chart --png wrote $got"
else
    fail "vantaro-chart --png failed: $(cat "$work/chart.err")"
fi
cd "$source"

if [ $failures -gt 0 ]; then
    echo "check-installed-tree: $failures failed" >&2
    exit 1
fi
echo "check-installed-tree: passed"
