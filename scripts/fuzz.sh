#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (default 60 s).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja ${HARVEL_CMAKE_ARGS:-} >/dev/null
cmake --build build-fuzz
# One target a line, for every reader of outside bytes.
targets=(
  fuzz_settings
  fuzz_bitmap
  fuzz_data
  fuzz_numbers
  fuzz_mfs
  fuzz_cabinet
  fuzz_xml_dialect
  fuzz_toolbuttons
  fuzz_story
  fuzz_system_settings
  fuzz_userforms
  fuzz_addresses
  fuzz_external
  fuzz_hrm
  fuzz_datagram
  fuzz_update_ini
  fuzz_marker
  fuzz_ftp_replies
)
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  "build-fuzz/$target" -max_total_time="$seconds" -max_len=4096 "build-fuzz/corpus/$target"
done
