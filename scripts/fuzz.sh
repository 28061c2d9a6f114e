#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (default 60 s).
# Each target starts from its corpus (build-fuzz/corpus/<target>, where it
# keeps what it finds) and its seeds (build-fuzz/seeds/<target>, written by
# the build from the repository's files).
# HARVEL_JOBS: build jobs, and how many targets run at once (default: the
# number of processors). HARVEL_CMAKE_ARGS adds configure options.
# Ends with one line: how long each target ran, in how many runs, and that
# none crashed (also written to build-fuzz/summary.txt).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${HARVEL_JOBS:-$(nproc)}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt"
# shellcheck disable=SC2086
CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja ${HARVEL_CMAKE_ARGS:-} >/dev/null
cmake --build build-fuzz -j "$jobs"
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
rm -f build-fuzz/summary.txt
for target in "${targets[@]}"; do rm -f "build-fuzz/$target.status"; done
running=0
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  (
    status=0
    "build-fuzz/$target" -max_total_time="$seconds" -max_len=4096 \
      "build-fuzz/corpus/$target" "build-fuzz/seeds/$target" >"build-fuzz/$target.log" 2>&1 || status=$?
    echo "$status" >"build-fuzz/$target.status"
  ) &
  running=$((running + 1))
done
wait
ran=()
for target in "${targets[@]}"; do
  log="build-fuzz/$target.log"
  if [ "$(cat "build-fuzz/$target.status" 2>/dev/null)" != 0 ]; then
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
