#!/usr/bin/env bash
# Prints the files an installation holds, relative to its prefix, one a line, sorted: what the
# install rules and the package must put in place, taken from the source tree itself. Every
# manual page docs/man/NAME.1 stands for a program bin/NAME, so a new tool with its page is
# expected with no edit here.
#   installed-files.sh METAINFO_NAME
set -euo pipefail
cd "$(dirname "$0")/.."
metainfo=${1:?usage: installed-files.sh METAINFO_NAME}

{
    for page in docs/man/*.1; do
        name=$(basename "$page" .1)
        echo "bin/$name"
        echo "share/man/man1/$name.1.gz"
    done
    echo share/applications/vantaro.desktop
    echo share/applications/vantaro-chart.desktop
    echo share/applications/vantaro-content.desktop
    echo share/icons/hicolor/scalable/apps/vantaro.svg
    echo share/icons/hicolor/48x48/apps/vantaro.png
    echo share/icons/hicolor/256x256/apps/vantaro.png
    echo "share/metainfo/$metainfo"
    echo share/doc/vantaro/copyright
    echo share/doc/vantaro/changelog.gz
    find sample -type f | sed 's|^|share/vantaro/|'
} | LC_ALL=C sort
