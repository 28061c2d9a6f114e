#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (default 60 s).
# Ends with one line: how long each target ran, in how many runs, and that
# none crashed (also written to build-fuzz/summary.txt).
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
ran=()
rm -f build-fuzz/summary.txt
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  log="build-fuzz/$target.log"
  if ! "build-fuzz/$target" -max_total_time="$seconds" -max_len=4096 "build-fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzzing: $target crashed (its input and report: $log)" | tee build-fuzz/summary.txt
    exit 1
  fi
  # libFuzzer's last word: "Done <runs> runs in <seconds> second(s)".
  done_line=$(grep -E '^Done [0-9]+ runs in [0-9]+ second' "$log" | tail -n 1)
  runs=$(echo "$done_line" | awk '{print $2}')
  took=$(echo "$done_line" | awk '{print $5}')
  ran+=("$target ${took:-?} s (${runs:-?} runs)")
done
summary="fuzzing: $(IFS=,; echo "${ran[*]}" | sed 's/,/, /g'); none crashed"
echo "$summary" | tee build-fuzz/summary.txt
