#!/usr/bin/env bash
# A .cards file that no one here wrote: Mnemosyne's own library (Debian's mnemosyne, driven
# without a display) makes a collection and exports it, and the Mnemosyne reader must make of
# it the deck it holds.
#   mnemosyne-own-export.sh DECK_DUMP WORK_FOLDER
# Exits 77 (skipped) when Mnemosyne is not installed.
set -euo pipefail
here=$(cd "$(dirname "$0")/mnemosyne" && pwd)
dump=$1
work=$2
/usr/bin/python3 -c "import mnemosyne.libmnemosyne" 2>/dev/null || { echo "Mnemosyne is not installed"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
# Its library is Qt's; no window is opened, yet Qt wants a platform.
if ! QT_QPA_PLATFORM=offscreen HOME="$work/home" /usr/bin/python3 "$here/make-cards.py" "$work/export.cards" \
    "$work/data" >"$work/mnemosyne.log" 2>&1; then
  cat "$work/mnemosyne.log"; exit 1
fi
"$dump" mnemosyne "$work/export.cards" >"$work/deck.txt" || true
if ! diff -u "$here/expected.txt" "$work/deck.txt"; then
  echo "FAIL: the deck read from Mnemosyne's export differs from what it holds"; exit 1
fi
echo "ok: the .cards file Mnemosyne wrote reads as the deck it holds"
