#!/bin/bash
# Benchmark of the start-up: the time from start to the XFDF file written
# for a small (2 KB) data file, of pdfform-convert and of pdfform without a
# display, against `iconv -f CP852 -t UTF-8 -o OUT` on the same file, in the
# same run. On a file this small the time is the programs' start-up: loading
# their libraries and initialising them.
#
# Usage: bash bench/startup.sh
# Settings (environment):
#   RUNS=15         rounds; medians of the rounds are printed
#   BATCH=40        runs of each program per round, timed together
#   BUILD_DIR=build-bench-startup   the optimised build used (pdfform-convert
#                   with --pdf, as shipped, and pdfform with GTK)
#   BENCH_DIR=...   where the data file and the outputs go; by default a
#                   folder in /dev/shm, so that the figures are the programs'
#                   and not the disk's (all three write to the same place)
#   CHECK=1         exit with status 1 when the target is missed
#
# pdfform runs without a display (DISPLAY and WAYLAND_DISPLAY unset, so it
# prints its messages on standard error), with a home and XDG folders of its
# own that name no application: it writes the XFDF file, finds no viewer and
# says so, and starts nothing.
#
# Printed: each program's median time per run, the ratios to iconv's, and
# the number of shared libraries each loads.
set -euo pipefail
cd "$(dirname "$0")/.."
top="$(pwd)"

RUNS="${RUNS:-15}"
BATCH="${BATCH:-40}"
BUILD_DIR="${BUILD_DIR:-build-bench-startup}"
CHECK="${CHECK:-0}"
if [ -z "${BENCH_DIR:-}" ]; then
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then BENCH_DIR=/dev/shm/pdfform-startup; else BENCH_DIR="$top/$BUILD_DIR/data"; fi
fi

bash scripts/install-deps.sh core gtk view
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DPDFFORM_BUILD_TESTS=OFF \
  -DPDFFORM_BUILD_GUI=ON -DPDFFORM_BUILD_VIEW=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target pdfform-convert pdfform >/dev/null
convert="$top/$BUILD_DIR/cli/pdfform-convert"
pdfform="$top/$BUILD_DIR/pdfform"

rm -rf "$BENCH_DIR"
mkdir -p "$BENCH_DIR"/home/.config "$BENCH_DIR"/home/.local/share "$BENCH_DIR"/home/.cache \
  "$BENCH_DIR"/home/run "$BENCH_DIR"/xdg
chmod 700 "$BENCH_DIR"/home/run
trap 'rm -rf "$BENCH_DIR"' EXIT

# The data file: code page 852, fields of Czech names and values, 2 KB; it
# names an XFDF file and a form in the bench folder.
data="$BENCH_DIR/data.txt"
: >"$BENCH_DIR/form.PDF"
printf '"%s %s"\r\n' "$BENCH_DIR/out" "$BENCH_DIR/form" >"$data"
for ((i = 0; $(stat -c %s "$data") < 2000; i++)); do
  printf '"Pole%d" "P\xD8\xA1jmen\xA1 \xAC\xA1slo %d, \xFC\x9F\xE7\xA0\xA7ov\xA0 ulice~Praha"\r\n' "$i" "$i" >>"$data"
done

# pdfform without a display, in a desktop of its own.
run_pdfform() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME="$BENCH_DIR/home" \
    XDG_CONFIG_HOME="$BENCH_DIR/home/.config" XDG_DATA_HOME="$BENCH_DIR/home/.local/share" \
    XDG_CACHE_HOME="$BENCH_DIR/home/.cache" XDG_RUNTIME_DIR="$BENCH_DIR/home/run" \
    XDG_DATA_DIRS="$BENCH_DIR/xdg" XDG_CONFIG_DIRS="$BENCH_DIR/xdg" "$pdfform" "$data" 2>/dev/null
}
run_convert() { "$convert" "$data"; }
run_iconv() { iconv -f CP852 -t UTF-8 -o "$BENCH_DIR/iconv.out" "$data"; }

# Each works: the XFDF file is written.
for program in convert pdfform; do
  rm -f "$BENCH_DIR/out.XFDF"
  "run_$program"
  [ -s "$BENCH_DIR/out.XFDF" ] || { echo "$program wrote no XFDF file"; exit 1; }
done

now_ns() { date +%s%N; }

# Runs one program BATCH times; appends the time per run in nanoseconds to
# its log.
batch() {
  local start end
  start=$(now_ns)
  for ((n = 0; n < BATCH; n++)); do "run_$1"; done
  end=$(now_ns)
  echo $(((end - start) / BATCH)) >>"$BENCH_DIR/$1.log"
}

median() {  # log -> median
  sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The shared libraries a program loads (those whose initialisation runs).
libraries() {
  rm -f "$BENCH_DIR"/ld.*
  LD_DEBUG=libs LD_DEBUG_OUTPUT="$BENCH_DIR/ld" "$@" >/dev/null 2>&1
  cat "$BENCH_DIR"/ld.* | grep -c 'calling init:' || true
}

programs=(convert iconv pdfform)
for program in "${programs[@]}"; do "run_$program"; done  # into the page cache
# Every round runs each program once, the order turning from round to
# round, so that a busy moment of the machine does not fall on one side only.
for ((round = 0; round < RUNS; round++)); do
  for ((i = 0; i < ${#programs[@]}; i++)); do batch "${programs[$(((i + round) % ${#programs[@]}))]}"; done
done

libs_convert=$(libraries run_convert)
libs_iconv=$(libraries run_iconv)
libs_pdfform=$(libraries run_pdfform)
awk -v runs="$RUNS" -v batch="$BATCH" -v bytes="$(stat -c %s "$data")" \
    -v tc="$(median "$BENCH_DIR/convert.log")" -v ti="$(median "$BENCH_DIR/iconv.log")" \
    -v tp="$(median "$BENCH_DIR/pdfform.log")" \
    -v lc="$libs_convert" -v li="$libs_iconv" -v lp="$libs_pdfform" '
  BEGIN {
    ratio = tc / ti
    printf "Start to XFDF written, data file of %d bytes; medians of %d rounds of %d runs each.\n\n", bytes, runs, batch
    printf "  pdfform-convert            %6.2f ms   %5.2f x iconv   %3d shared libraries\n", tc / 1e6, ratio, lc
    printf "  pdfform (no display)       %6.2f ms   %5.2f x iconv   %3d shared libraries\n", tp / 1e6, tp / ti, lp
    printf "  iconv -f CP852 -t UTF-8    %6.2f ms                  %3d shared libraries\n", ti / 1e6, li
    printf "  time ratio pdfform-convert / iconv:  %.2f   (target <= 2.00: %s)\n", ratio, ratio <= 2.0 ? "met" : "MISSED"
    exit !(ratio <= 2.0)
  }' && exit 0
[ "$CHECK" = 1 ] && exit 1
exit 0
