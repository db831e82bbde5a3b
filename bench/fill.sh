#!/bin/bash
# Benchmark of the form filling: pdfform's (bench/fill_xfdf.cpp, the code of
# pdfform-view and pdfform-convert --pdf) against `pdftk FORM fill_form XFDF
# output OUT`, on the same XFDF file for each fixture form, in the same run.
# Each XFDF file fills every field of its form (bench/xfdf_for_form.py).
#
# Usage: bash bench/fill.sh
# Settings (environment):
#   RUNS=7                  runs of each program per form; medians are printed
#   BUILD_DIR=build-bench   the optimised build used
#   BENCH_DIR=...           where the XFDF files and outputs go (a folder in
#                           /dev/shm by default)
#
# Printed, per form: its size, each program's median wall time and output
# size, and the time ratio pdfform / pdftk.
set -euo pipefail
cd "$(dirname "$0")/.."
top="$(pwd)"

RUNS="${RUNS:-7}"
BUILD_DIR="${BUILD_DIR:-build-bench}"
if [ -z "${BENCH_DIR:-}" ]; then
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then BENCH_DIR=/dev/shm/pdfform-fill-bench; else BENCH_DIR="$top/$BUILD_DIR/fill"; fi
fi

bash scripts/install-deps.sh core view bench-view
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DPDFFORM_BUILD_TESTS=OFF \
  -DPDFFORM_BUILD_GUI=OFF -DPDFFORM_BUILD_VIEW=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target pdfform-fill-xfdf >/dev/null
fill="$top/$BUILD_DIR/bench/pdfform-fill-xfdf"

forms=(tests/data/forms/allfields.pdf tests/data/forms/structures.pdf examples/tiskopis.PDF
       tests/data/forms/f1040ezt.pdf)
mkdir -p "$BENCH_DIR"
trap 'rm -f "$BENCH_DIR"/*.out.pdf' EXIT

now_ns() { date +%s%N; }

# Runs a command once; appends its wall time in nanoseconds to the file $1.
measure() {
  local log="$1"; shift
  local start end
  start=$(now_ns)
  "$@" >/dev/null 2>&1
  end=$(now_ns)
  echo "$(( end - start ))" >>"$log"
}

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '| form | form size | pdfform | pdftk | time pdfform / pdftk | pdfform copy | pdftk copy |\n'
printf '|---|---:|---:|---:|---:|---:|---:|\n'
for form in "${forms[@]}"; do
  name=$(basename "$form")
  xfdf="$BENCH_DIR/$name.xfdf"
  python3 bench/xfdf_for_form.py "$top/$form" "$xfdf"
  rm -f "$BENCH_DIR/$name".*.log
  # The order turns from round to round, so that a busy moment of the
  # machine does not fall on one side only.
  for ((round = 0; round < RUNS; round++)); do
    if (( round % 2 == 0 )); then
      measure "$BENCH_DIR/$name.pdfform.log" "$fill" "$xfdf" "$BENCH_DIR/pdfform.out.pdf"
      measure "$BENCH_DIR/$name.pdftk.log" pdftk "$top/$form" fill_form "$xfdf" output "$BENCH_DIR/pdftk.out.pdf"
    else
      measure "$BENCH_DIR/$name.pdftk.log" pdftk "$top/$form" fill_form "$xfdf" output "$BENCH_DIR/pdftk.out.pdf"
      measure "$BENCH_DIR/$name.pdfform.log" "$fill" "$xfdf" "$BENCH_DIR/pdfform.out.pdf"
    fi
  done
  mine=$(median "$BENCH_DIR/$name.pdfform.log")
  theirs=$(median "$BENCH_DIR/$name.pdftk.log")
  awk -v name="$name" -v form="$(stat -c %s "$top/$form")" -v mine="$mine" -v theirs="$theirs" \
      -v mysize="$(stat -c %s "$BENCH_DIR/pdfform.out.pdf")" -v theirsize="$(stat -c %s "$BENCH_DIR/pdftk.out.pdf")" '
    function kb(bytes) { return sprintf("%.1f KB", bytes / 1024) }
    BEGIN {
      printf "| %s | %s | %.1f ms | %.1f ms | %.3f | %s (%+.1f KB) | %s (%+.1f KB) |\n", name, kb(form),
             mine / 1e6, theirs / 1e6, mine / theirs, kb(mysize), (mysize - form) / 1024,
             kb(theirsize), (theirsize - form) / 1024
    }'
done
echo
echo "Medians of $RUNS runs each, wall time of the whole process, on $(nproc) cores."
