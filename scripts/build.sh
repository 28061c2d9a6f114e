#!/usr/bin/env bash
# Configures and builds into build/; the program folder is build/bin.
#   bash scripts/build.sh [target ...]    (default: everything)
# HARVEL_CMAKE_ARGS adds configure options, e.g. -DHARVEL_BUILD_TESTS=OFF.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck disable=SC2086
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" ${HARVEL_CMAKE_ARGS:-} >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build build -j "${HARVEL_JOBS:-$(nproc)}" "${targets[@]}"
