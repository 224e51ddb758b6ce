#!/usr/bin/env bash
# Installs the Debian packages that are missing.
#   install-deps.sh            everything the build, the tests and the other checks need (./test.sh)
#   install-deps.sh --run      only what building and running the program and its tools need (./run.sh)
#   install-deps.sh --package  only what building the Debian package needs (scripts/package.sh)
set -euo pipefail

build_packages=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev
  # The icon, rendered from its SVG into the programs as they are built.
  librsvg2-bin
  libsqlite3-dev libzip-dev libzstd-dev libxml2-dev
  # Read aloud: Qt TextToSpeech. Its header includes one of Qt's QML headers, which Debian's
  # qt6-speech-dev does not depend on.
  qt6-speech-dev qt6-declarative-dev
)
# The faces the windows are laid out for; the package depends on them too.
run_packages=(fonts-liberation
  # Qt TextToSpeech speaks through speech-dispatcher.
  qt6-speech-speechd-plugin speech-dispatcher
)
# cpack -G DEB: dpkg-shlibdeps reads the programs' libraries, and CPack finds the programs with file.
package_packages=(dpkg-dev file)
test_packages=(
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  xvfb xdotool x11-utils imagemagick
  # The bench's learner on its own X server: its clicks and keys (XTest), its eye (Damage).
  libxcb-damage0-dev libxcb-xtest0-dev
  # The end-to-end sessions read the windows' texts over the accessibility bus, on a private
  # D-Bus session, and close a window as a window manager does.
  python3 python3-pyatspi at-spi2-core dbus-daemon python3-xlib
  # Checks of the chart's SVG and PDF; a spreadsheet that opens the CSV files (ssconvert).
  libxml2-utils poppler-utils gnumeric
  # Installing and packaging: the checks of what is installed, the .deb and its checks, and a
  # window manager that draws title bars with icons for the screenshot of one.
  desktop-file-utils appstream man-db lintian openbox
  # Mnemosyne's own library writes the .cards export that the import's tests read.
  mnemosyne
  # The picture of the build's targets in docs/ARCHITECTURE.md, drawn from CMake's graph.
  graphviz
  # Compiles and lint results kept between runs, so that a clone need not redo them.
  ccache
  # Decks of other programs that the import's tests read: KDE's vocabulary files (KWordQuiz's
  # examples come unpacked from its package by fetch-test-decks.sh, without installing it).
  kdeedu-kvtml-data
  # The screenshots at larger text sizes: the captions read back by OCR.
  tesseract-ocr
)

packages=("${build_packages[@]}")
case "${1:-}" in
  --run) packages+=("${run_packages[@]}") ;;
  --package) packages+=("${package_packages[@]}") ;;
  "") packages+=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: install-deps.sh [--run | --package]" >&2; exit 2 ;;
esac

fetch_decks() { [ -n "${1:-}" ] || "$(dirname "$0")/fetch-test-decks.sh"; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  fetch_decks "${1:-}"
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "Missing packages (${missing[*]}) and no root rights to install them." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fetch_decks "${1:-}"
