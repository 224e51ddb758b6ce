#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vantaro on the content folder given, or on the
# bundled sample content.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
scripts/install-deps.sh
scripts/build.sh build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != "offscreen" ]; then
  echo "No display: run.sh needs a desktop session (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  exit 1
fi
content=${1:-$here/sample/plain}
exec "$here/build/vantaro" "$content"
