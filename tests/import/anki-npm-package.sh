#!/usr/bin/env bash
# An Anki package that no one here wrote: anki-apkg-export, a generator from the npm registry
# (its version pinned by package-lock.json), writes one, and the Anki reader must make of it
# the deck it holds.
#   anki-npm-package.sh DECK_DUMP WORK_FOLDER
# Exits 77 (skipped) when node and npm are missing or the registry cannot be reached.
set -euo pipefail
here=$(cd "$(dirname "$0")/anki-npm" && pwd)
dump=$1
work=$2
mkdir -p "$work"
command -v node >/dev/null && command -v npm >/dev/null || { echo "node and npm are not installed"; exit 77; }
cp "$here/package.json" "$here/package-lock.json" "$work/"
if ! cmp -s "$here/package-lock.json" "$work/node_modules/.installed-lock" 2>/dev/null; then
  if ! (cd "$work" && npm ci --no-audit --no-fund >npm.log 2>&1); then
    echo "npm could not install anki-apkg-export:"; tail -5 "$work/npm.log"; exit 77
  fi
  cp "$here/package-lock.json" "$work/node_modules/.installed-lock"
fi
rm -f "$work/deck.apkg"
# sql.js, which the generator uses, warns of its own deprecated call on every run.
NODE_PATH="$work/node_modules" node "$here/make-deck.js" "$work/deck.apkg" 2>"$work/node.log" || {
  cat "$work/node.log"; exit 1; }
"$dump" anki "$work/deck.apkg" >"$work/deck.txt" || true
if ! diff -u "$here/expected.txt" "$work/deck.txt"; then
  echo "FAIL: the deck read from the generator's package differs from what it holds"; exit 1
fi
echo "ok: the package anki-apkg-export wrote reads as the deck it holds"
