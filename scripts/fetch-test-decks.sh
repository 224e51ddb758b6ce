#!/usr/bin/env bash
# Unpacks KWordQuiz's example decks from Debian's package into tests/decks/kwordquiz/, for the
# import's tests. The package itself is not installed: it would pull in much of KDE, and only its
# example files are wanted. Run by install-deps.sh; does nothing when they are there already.
set -euo pipefail
cd "$(dirname "$0")/.."
target=tests/decks/kwordquiz
ls "$target"/*.kvtml >/dev/null 2>&1 && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"  # apt fetches as its own user
(cd "$work" && apt-get download -qq kwordquiz)
dpkg-deb -x "$work"/kwordquiz_*.deb "$work/tree"
mkdir -p "$target"
cp "$work"/tree/usr/share/kwordquiz/examples/*.kvtml "$target"/
echo "KWordQuiz's examples in $target: $(ls "$target" | wc -l) files"
