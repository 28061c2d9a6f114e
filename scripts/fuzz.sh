#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (default 60 s).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja ${HARVEL_CMAKE_ARGS:-} >/dev/null
cmake --build build-fuzz
for target in fuzz_settings fuzz_bitmap fuzz_data fuzz_numbers fuzz_mfs fuzz_cabinet fuzz_xml_dialect fuzz_hrm; do
  mkdir -p "build-fuzz/corpus/$target"
  "build-fuzz/$target" -max_total_time="$seconds" -max_len=4096 "build-fuzz/corpus/$target"
done
