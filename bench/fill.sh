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
#   MANY_RUNS=3             runs of pdfform on each form of many fields
#
# Printed, per form: its size, each program's median wall time and output
# size, and the time ratio pdfform / pdftk. Then pdfform alone on forms of
# 5,000, 20,000 and 50,000 text fields (tools/make_form.py --fields), each
# filled whole: the time per field shows how the cost grows with the count.
set -euo pipefail
cd "$(dirname "$0")/.."
top="$(pwd)"

RUNS="${RUNS:-7}"
MANY_RUNS="${MANY_RUNS:-3}"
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
trap 'rm -f "$BENCH_DIR"/*.out.pdf "$BENCH_DIR"/many-*.pdf' EXIT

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

echo
printf '| fields | form size | pdfform | per field | pdfform copy |\n'
printf '|---:|---:|---:|---:|---:|\n'
for count in 5000 20000 50000; do
  form="$BENCH_DIR/many-$count.pdf"
  xfdf="$BENCH_DIR/many-$count.xfdf"
  python3 tools/make_form.py --fields "$count" -o "$form" >/dev/null
  python3 bench/xfdf_for_form.py "$form" "$xfdf"
  rm -f "$BENCH_DIR/many-$count.log"
  for ((round = 0; round < MANY_RUNS; round++)); do
    measure "$BENCH_DIR/many-$count.log" "$fill" "$xfdf" "$BENCH_DIR/pdfform.out.pdf"
  done
  awk -v count="$count" -v form="$(stat -c %s "$form")" -v mine="$(median "$BENCH_DIR/many-$count.log")" \
      -v mysize="$(stat -c %s "$BENCH_DIR/pdfform.out.pdf")" '
    BEGIN {
      printf "| %d | %.1f MB | %.2f s | %.1f us | %.1f MB |\n", count, form / 1048576, mine / 1e9,
             mine / 1e3 / count, mysize / 1048576
    }'
done
echo
echo "Medians of $MANY_RUNS runs each; every field filled with Czech text."
