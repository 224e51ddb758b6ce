#!/usr/bin/env bash
# Checks every include against the layer table (scripts/check-layers.py), then runs clang-tidy
# with the project's .clang-tidy: by default on the C++ files changed since the branch left main
# (committed or not, a changed header through the files that include it), with --all on every
# source. Any breach or finding fails. Uses the compile database of build/ (scripts/build.sh makes
# it) and, for the fuzz targets, that of build-fuzz/, which it configures each time so that a fuzz
# target added since the last configuration is in it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
mode=${1:-changed}

# The layers hold whatever clang-tidy finds; a breach fails the lint once clang-tidy has run.
layers=passed
python3 scripts/check-layers.py || layers=failed
layers_end() {
  [ $layers = passed ] || { echo "lint: the layer table is broken (above)" >&2; exit 1; }
}

if [ ! -f build/compile_commands.json ]; then
  echo "lint: build/compile_commands.json is missing; run scripts/build.sh first" >&2
  exit 1
fi
scripts/fuzz.sh --configure

# One database of the sources in git, each file once (build/ first).
mkdir -p build/lint
python3 - "$root" build/compile_commands.json build-fuzz/compile_commands.json >build/lint/compile_commands.json <<'PY'
import json, os, subprocess, sys
root = sys.argv[1]
tracked = {os.path.join(root, f) for f in subprocess.check_output(["git", "ls-files", "*.cpp"], text=True).split()}
seen, merged = set(), []
for database in sys.argv[2:]:
    for entry in json.load(open(database)):
        path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if path in tracked and path not in seen:
            seen.add(path)
            merged.append(entry)
missing = sorted(os.path.relpath(f, root) for f in tracked - seen)
if missing:
    sys.exit("lint: not in any compile database: " + " ".join(missing))
json.dump(merged, sys.stdout, indent=1)
PY

case $mode in
  --all)
    mapfile -t files < <(git ls-files '*.cpp')
    ;;
  changed)
    base=$(git merge-base HEAD main 2>/dev/null || git rev-parse HEAD)
    mapfile -t changed < <({ git diff --name-only "$base" -- '*.cpp' '*.h'; git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
    files=()
    for f in "${changed[@]}"; do
      [ -f "$f" ] || continue
      case $f in
        *.cpp) files+=("$f") ;;
        *.h)
          [ -f "${f%.h}.cpp" ] && files+=("${f%.h}.cpp")
          mapfile -t users < <(git grep -l --fixed-strings "#include \"$f\"" -- '*.cpp' || true)
          files+=("${users[@]}")
          ;;
      esac
    done
    mapfile -t files < <(printf '%s\n' "${files[@]}" | sed '/^$/d' | sort -u)
    ;;
  *)
    echo "usage: scripts/lint.sh [--all]" >&2
    exit 2
    ;;
esac
if [ ${#files[@]} -eq 0 ]; then
  echo "lint: no changed C++ files"
  layers_end
  exit 0
fi

# Findings in the project's own headers count; those of Qt, GoogleTest and the system do not.
folders=$(git ls-files '*.h' | cut -d/ -f1 | sort -u | paste -sd'|')
# Each file's findings come out whole; a file found clean before is not checked again.
if scripts/tidy.py build/lint "^$root/($folders)/" "${files[@]}"; then
  echo "lint: ${#files[@]} files clean"
  layers_end
else
  echo "lint: clang-tidy found faults (above)" >&2
  exit 1
fi
