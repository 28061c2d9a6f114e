#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
# FUZZ_SECONDS=n also builds the fuzz targets and runs each for n seconds.
# Ends with the fuzzing line (when fuzzing ran) and then one line that counts
# the tests: "tests: N passed, N failed".
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
log=build/ctest-output.txt
status=0
ctest --test-dir build --output-on-failure -j "$(nproc)" 2>&1 | tee "$log" || status=$?
# ctest's own count: "NN% tests passed, F tests failed out of T".
count=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
failed=$(echo "$count" | sed -E 's/.* ([0-9]+) tests? failed.*/\1/')
total=$(echo "$count" | sed -E 's/.* out of ([0-9]+).*/\1/')
if [ -z "$count" ]; then
  echo "tests: 0 passed, 1 failed (ctest ran no test)"
  exit 1
fi
if [ "$status" -eq 0 ] && [ -n "${FUZZ_SECONDS:-}" ]; then
  rm -f build-fuzz/summary.txt
  bash scripts/fuzz.sh "$FUZZ_SECONDS" || status=$?
  # fuzz.sh names a crash itself; anything else stopped it before fuzzing.
  [ "$status" -eq 0 ] || [ -s build-fuzz/summary.txt ] || echo "fuzzing: the fuzz targets did not build"
fi
echo "tests: $((total - failed)) passed, $failed failed"
exit "$status"
