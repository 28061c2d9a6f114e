#!/usr/bin/env bash
# Builds the logic tests (the GoogleTest programs, which need no display)
# into build-asan/ under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them once. Any report of either fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
# -O1 with line tables only: the build takes a third of the time of -O2 -g,
# and the reports still name file and line.
# shellcheck disable=SC2086
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DHARVEL_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
  ${HARVEL_CMAKE_ARGS:-} >/dev/null
cmake --build build-asan -j "${HARVEL_JOBS:-$(nproc)}" --target logic_tests
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt"
ctest --test-dir build-asan -L logic --output-on-failure -j "$(nproc)"
