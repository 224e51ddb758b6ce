#!/usr/bin/env bash
# Formats the C++ sources with the project's .clang-format; with --check lists the files that are
# not formatted and fails; with --staged does the same for what is staged for the next commit (the
# staged text, not the working copy), as the pre-commit hook scripts/hooks/pre-commit does.
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in
  --staged)
    # Added, copied, modified or renamed: a deleted file has nothing to check.
    mapfile -t staged < <(git diff --cached --name-only --diff-filter=ACMR -- '*.cpp' '*.h')
    bad=()
    for f in "${staged[@]}"; do
      # The whole report first: a reader that stops at the first match would cut clang-format off.
      report=$(git show ":$f" | clang-format --assume-filename="$f" --dry-run 2>&1)
      case $report in *"warning: code should be clang-formatted"*) bad+=("$f") ;; esac
    done
    if [ ${#bad[@]} -gt 0 ]; then
      echo "Not formatted as staged (run scripts/format.sh, then git add):" >&2
      printf '  %s\n' "${bad[@]}" >&2
      exit 1
    fi
    echo "format: ${#staged[@]} staged files formatted"
    exit 0
    ;;
esac
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  # clang-format names each file it would change in a warning of its own.
  bad=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 16 clang-format --dry-run 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
  if [ -n "$bad" ]; then
    echo "Not formatted (run scripts/format.sh):" >&2
    printf '  %s\n' $bad >&2
    exit 1
  fi
  echo "format: ${#files[@]} files formatted"
else
  clang-format -i "${files[@]}"
fi
