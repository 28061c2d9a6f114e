#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# FUZZ_SECONDS=n also builds the fuzz targets and runs each for n seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
ctest --test-dir build --output-on-failure -j "$(nproc)"
if [ -n "${FUZZ_SECONDS:-}" ]; then
  bash scripts/fuzz.sh "$FUZZ_SECONDS"
fi
