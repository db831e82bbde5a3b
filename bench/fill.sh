#!/bin/bash
# Benchmark of the form filling: `pdfform-convert --pdf` (the data file made
# into XFDF, saved, and filled into a copy of the form by the fill worker, as
# users run it) side by side with qpdf's own copy of the same form (`qpdf
# FORM OUT`: reading and writing the form, the least any fill must do) and
# with `pdftk FORM fill_form XFDF output OUT`, in the same run. For each
# form bench/xfdf_for_form.py writes an XFDF file that fills every field, and
# a data file with the same values; pdftk fills the XFDF file.
#
# Usage: bash bench/fill.sh
# Settings (environment):
#   RUNS=11                 rounds of the three programs per form; medians
#   BUILD_DIR=build-bench   the optimised build used
#   BENCH_DIR=...           where the data, XFDF files and copies go (a
#                           folder in /dev/shm by default)
#   MANY_RUNS=3             runs of pdfform on each form of many fields (0
#                           leaves those forms out)
#   CHECK=1                 a real form filled in more than 1.3 times the
#                           time of qpdf's copy, or a copy more than 150 KB
#                           larger than its form, fails the command
#
# Printed, per form: its size and the number of values filled, each program's median wall
# time, the ratios pdfform / qpdf's copy and pdfform / pdftk, the ratio of
# processor time (user and system, the worker included) pdfform / qpdf's
# copy, and the copies' sizes. Then pdfform alone on forms of 5,000, 20,000
# and 50,000 text fields (tools/make_form.py --fields), each filled whole:
# the time per field shows how the cost grows with the count.
set -euo pipefail
cd "$(dirname "$0")/.."
top="$(pwd)"

RUNS="${RUNS:-11}"
MANY_RUNS="${MANY_RUNS:-3}"
CHECK="${CHECK:-0}"
BUILD_DIR="${BUILD_DIR:-build-bench}"
if [ -z "${BENCH_DIR:-}" ]; then
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then BENCH_DIR=/dev/shm/pdfform-fill-bench; else BENCH_DIR="$top/$BUILD_DIR/fill"; fi
fi

bash scripts/install-deps.sh core view bench-view
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DPDFFORM_BUILD_TESTS=OFF \
  -DPDFFORM_BUILD_GUI=OFF -DPDFFORM_BUILD_VIEW=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target pdfform-convert pdfform-fill pdfform-fill-xfdf >/dev/null
convert="$top/$BUILD_DIR/cli/pdfform-convert"
fill="$top/$BUILD_DIR/bench/pdfform-fill-xfdf"

# The project's own forms, then real forms as their publishers made them
# (tests/data/forms/README.md): US tax forms of 72, 169 and 246 fields. The
# targets (CHECK=1) are for the real forms.
real_forms=(tests/data/forms/f1040ezt.pdf tests/data/forms/f1040a.pdf tests/data/forms/f1040.pdf)
forms=(tests/data/forms/allfields.pdf tests/data/forms/structures.pdf examples/tiskopis.PDF "${real_forms[@]}")
mkdir -p "$BENCH_DIR"
trap 'rm -f "$BENCH_DIR"/*.out.pdf "$BENCH_DIR"/*.XFDF "$BENCH_DIR"/many-*.pdf' EXIT

missed=0
printf '| form | form size | values | pdfform | qpdf copy | pdftk | pdfform / qpdf | pdfform / pdftk | cpu pdfform / qpdf | pdfform copy | pdftk copy |\n'
printf '|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n'
for form in "${forms[@]}"; do
  name=$(basename "$form")
  xfdf="$BENCH_DIR/$name.xfdf"
  data="$BENCH_DIR/$name.txt"
  python3 bench/xfdf_for_form.py "$top/$form" "$xfdf" --data "$data" "$BENCH_DIR/$name"
  mine="$BENCH_DIR/pdfform.out.pdf" copy="$BENCH_DIR/qpdf.out.pdf" theirs="$BENCH_DIR/pdftk.out.pdf"
  times=$(python3 bench/side_by_side.py "$RUNS" \
    "pdfform=$(printf '%q ' "$convert" -q --pdf "$mine" "$data")" \
    "qpdf=$(printf '%q ' qpdf "$top/$form" "$copy")" \
    "pdftk=$(printf '%q ' pdftk "$top/$form" fill_form "$xfdf" output "$theirs")")
  fields=$(grep -c '<field ' "$xfdf")
  real=0
  for known in "${real_forms[@]}"; do if [ "$known" = "$form" ]; then real=1; fi; done
  awk -v name="$name" -v form="$(stat -c %s "$top/$form")" -v fields="$fields" -v times="$times" \
      -v mysize="$(stat -c %s "$mine")" -v theirsize="$(stat -c %s "$theirs")" -v check="$CHECK$real" '
    function kb(bytes) { return sprintf("%.1f KB", bytes / 1024) }
    BEGIN {
      n = split(times, t, /[ \n]/)
      for (i = 1; i + 2 <= n; i += 3) { wall[t[i]] = t[i + 1]; cpu[t[i]] = t[i + 2] }
      ratio = wall["pdfform"] / wall["qpdf"]
      grown = (mysize - form) / 1024
      printf "| %s | %s | %d | %.1f ms | %.1f ms | %.1f ms | %.2f | %.3f | %.2f | %s (%+.1f KB) | %s (%+.1f KB) |\n",
             name, kb(form), fields, wall["pdfform"], wall["qpdf"], wall["pdftk"], ratio,
             wall["pdfform"] / wall["pdftk"], cpu["pdfform"] / cpu["qpdf"], kb(mysize), grown,
             kb(theirsize), (theirsize - form) / 1024
      exit (check == "11" && (ratio > 1.3 || grown > 150)) ? 1 : 0
    }' || missed=1
done
echo
echo "Medians of $RUNS rounds, wall time of the whole process, on $(nproc) cores; pdfform-convert"
echo "writes the XFDF file and the filled copy, each committed to the disk, and starts the worker."
if [ "$CHECK" = 1 ] && [ "$missed" = 1 ]; then
  echo "A target was missed on a real form: over 1.3 times qpdf's copy, or a copy over the form plus 150 KB." >&2
  exit 1
fi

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

if [ "$MANY_RUNS" -gt 0 ]; then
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
fi
