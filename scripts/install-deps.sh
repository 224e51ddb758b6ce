#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  fonts-liberation xvfb xdotool x11-utils imagemagick
  # The bench's learner on its own X server: its clicks and keys (XTest), its eye (Damage).
  libxcb-damage0-dev libxcb-xtest0-dev
  # Checks of the chart's SVG and PDF.
  libxml2-utils poppler-utils
  # Reading the running program's boxes over the accessibility bus in the end-to-end tests.
  dbus-daemon at-spi2-core python3-pyatspi
  # Installing and packaging: the icon's PNGs, the checks of what is installed, the .deb and its
  # checks, and a window manager that draws title bars with icons for the screenshot of one.
  librsvg2-bin desktop-file-utils appstream man-db dpkg-dev file lintian openbox
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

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
