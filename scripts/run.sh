#!/usr/bin/env bash
# Installs what is missing, builds the program folder, and starts Harvel from it.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Harvel needs a graphical desktop: no DISPLAY or WAYLAND_DISPLAY is set." >&2
  exit 1
fi
bash scripts/deps.sh
bash scripts/build.sh program
cd build/bin
exec ./Harvel
