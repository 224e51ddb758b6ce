#!/usr/bin/env bash
# The pre-commit hook in a clone of its own: a commit with a badly formatted staged file is
# refused, naming it; the staged text counts, not the working copy; what is not staged does not.
#
#   pre-commit-test.sh SOURCE_DIR
set -euo pipefail
session=pre-commit-test
fail() {
    echo "$session: FAILED: $*" >&2
    exit 1
}
[ $# -eq 1 ] || fail "usage: pre-commit-test.sh SOURCE_DIR"
source_dir=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
git init -q .
mkdir -p scripts/hooks
cp "$source_dir/.clang-format" .
cp "$source_dir/scripts/format.sh" scripts/
cp "$source_dir/scripts/hooks/pre-commit" scripts/hooks/
git config core.hooksPath scripts/hooks
commit() { git -c user.name=Test -c user.email=test@example.invalid commit -q -m "$1" >"$work/out" 2>&1; }

printf 'int main() { return 0; }\n' >good.cpp
printf 'int  f( ){return 1 ;}\n' >bad.cpp
git add .clang-format scripts good.cpp
commit "formatted" || fail "a formatted file was refused: $(cat "$work/out")"

git add bad.cpp
commit "badly formatted" && fail "a badly formatted staged file was let through"
grep -q 'bad.cpp' "$work/out" || fail "the refusal does not name the file: $(cat "$work/out")"

# Formatted in the working copy but not staged: the commit would hold the bad text.
printf 'int f() { return 1; }\n' >bad.cpp
commit "still badly formatted" && fail "the working copy was checked instead of the staged text"

git add bad.cpp
commit "now formatted" || fail "the formatted staged text was refused: $(cat "$work/out")"

# A badly formatted file that is not staged, and a deleted one, do not stop a commit.
printf 'int  g( ){return 2 ;}\n' >other.cpp
printf 'int main() { return 1; }\n' >good.cpp
git add good.cpp
git rm -q bad.cpp
commit "with an unstaged file" || fail "an unstaged file stopped the commit: $(cat "$work/out")"
echo "$session: passed"
