#!/usr/bin/env bash
# Regenerates sample/encrypted from sample/plain: the module list gains the switch line, and every
# unit list and unit file is enciphered line by line with the built cipher tool and the default key.
# Usage: scripts/make-encrypted-sample.sh [path of vantaro-cipher]
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${1:-build/tools/vantaro-cipher}
plain=sample/plain
out=sample/encrypted
key=VTR

if [ ! -x "$tool" ]; then
  echo "The cipher tool $tool is not built; run scripts/build.sh build first." >&2
  exit 1
fi

# Lines of a content file without their line ends.
lines() { tr -d '\r' <"$1"; }

work=$(mktemp -d "$out.new.XXXXXX")
trap 'rm -rf "$work"' EXIT

{ printf 'ENCRYPT\r\n'; lines "$plain/modules.txt" | sed 's/$/\r/'; } >"$work/modules.txt"
while IFS= read -r module; do
  mkdir -p "$work/$module"
  "$tool" encrypt --key "$key" "$plain/$module/units.txt" "$work/$module/units.enc"
  while IFS= read -r unit; do
    "$tool" encrypt --key "$key" "$plain/$module/$unit.txt" "$work/$module/$unit.enc"
  done < <(lines "$plain/$module/units.txt")
done < <(lines "$plain/modules.txt")

chmod 755 "$work"
rm -rf "$out"
mv "$work" "$out"
trap - EXIT
echo "Wrote $out"
