#!/usr/bin/env bash
# Builds, renders every window over the sample content, and copies the pictures to docs/images.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
rm -rf build/renders/docs
QT_QPA_PLATFORM=offscreen build/tests/window_tests --gtest_filter='DocImages.*:ContentWindowTest.DocImage'
mkdir -p docs/images
shopt -s nullglob
images=(build/renders/docs/*.png)
[ ${#images[@]} -gt 0 ] || { echo "render-doc-images: no picture was rendered" >&2; exit 1; }
cp "${images[@]}" docs/images/
echo "render-doc-images: copied ${#images[@]} pictures to docs/images:"
for f in "${images[@]}"; do echo "  $(basename "$f")"; done
