#!/usr/bin/env bash
# Installs what is missing, builds, and starts Harvel from its program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
cd build/bin
exec ./Harvel
