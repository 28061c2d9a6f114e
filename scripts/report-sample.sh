#!/usr/bin/env bash
# Renders the printed report of the sample test to docs/report-sample.png, so
# that the page can be seen without printing.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
mkdir -p docs
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
build/testbin/report_sample_page "$tmp/report.pdf"
pdftoppm -r 90 -png -singlefile "$tmp/report.pdf" "$tmp/report"
cp "$tmp/report.png" docs/report-sample.png
echo "docs/report-sample.png"
