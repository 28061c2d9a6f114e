#!/usr/bin/env bash
# Pictures of the main window as a user sees it, kept in docs/: the window
# just started and after a calculation of a sample test.
#   bash scripts/pictures.sh [folder]    (default: docs)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs}"
mkdir -p "$out"
HARVEL_JOBS="${HARVEL_JOBS:-2}" bash scripts/build.sh window_pictures
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" build/testbin/window_pictures "$out"
