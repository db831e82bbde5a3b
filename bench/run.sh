#!/bin/bash
# Benchmark of the conversion: pdfform-convert against `iconv -f CP852 -t
# UTF-8` on the same generated data file, in the same run; and the same on
# a data file of one value made of styled-run markers ("$Span$b$x" over and
# over), at two sizes, whose cost per byte must not grow with the size;
# the large file once more with the XFDF file on the disk, where
# pdfform-convert's save is durable (the file's bytes and its folder are on
# the disk before it ends), against the floor of that save: a durable copy
# of the same XFDF bytes (`dd bs=1M conv=fsync`) into the same folder; and
# last the start-up, by bench/startup.sh (STARTUP=0 leaves it out).
#
# pdfform-convert runs with -q: the UTF-8 data file holds "&" and "<" as
# the code page 852 file does, which its warnings would name line by line.
#
# Usage: bash bench/run.sh
# Settings (environment):
#   RUNS=5          runs of each program per file; medians are printed
#   SIZE_MB=100     size of the large data file (MB = 1,000,000 bytes)
#   SMALL_MB=10     size of the small one, for the per-byte cost
#   SPANS_MB=20     size of the large file of markers
#   SPANS_SMALL_MB=2  size of the small file of markers
#   BENCH_DIR=...   where the data files and outputs go; by default a folder
#                   in /dev/shm, so that the figures are the conversion's and
#                   not the disk's (both programs write to the same place)
#   DISK_DIR=...    a folder on the disk for the durable-save figure; by
#                   default $BUILD_DIR/disk in this tree
#   BUILD_DIR=build-bench   the optimised build used
#   STARTUP=0       leave the start-up benchmark out
#   CHECK=1         exit with status 1 when a target is missed
#
# Printed: throughput in MB/s of both programs, the wall-time and the
# processor-time (user + system) ratios pdfform-convert / iconv, peak memory
# (maximum resident set) as a multiple of the data file's size, and the cost
# per byte at SMALL_MB and SIZE_MB, and at SPANS_SMALL_MB and SPANS_MB for
# the markers; then the wall time of the durable save against the durable
# copy, and the conversion's own wall time (its output in BENCH_DIR)
# against the same copy, which no way of writing can go below; then
# bench/startup.sh's figures (RUNS is its rounds too).
set -euo pipefail
cd "$(dirname "$0")/.."
top="$(pwd)"

RUNS="${RUNS:-5}"
SIZE_MB="${SIZE_MB:-100}"
SMALL_MB="${SMALL_MB:-10}"
SPANS_MB="${SPANS_MB:-20}"
SPANS_SMALL_MB="${SPANS_SMALL_MB:-2}"
BUILD_DIR="${BUILD_DIR:-build-bench}"
CHECK="${CHECK:-0}"
STARTUP="${STARTUP:-1}"
if [ -z "${BENCH_DIR:-}" ]; then
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then BENCH_DIR=/dev/shm/pdfform-bench; else BENCH_DIR="$top/$BUILD_DIR/data"; fi
fi

bash scripts/install-deps.sh core harden
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DPDFFORM_BUILD_TESTS=OFF \
  -DPDFFORM_BUILD_GUI=OFF -DPDFFORM_BUILD_VIEW=OFF >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target pdfform-convert pdfform-bench-gen >/dev/null
convert="$top/$BUILD_DIR/cli/pdfform-convert"
gen="$top/$BUILD_DIR/bench/pdfform-bench-gen"

DISK_DIR="${DISK_DIR:-$top/$BUILD_DIR/disk}"
mkdir -p "$BENCH_DIR" "$DISK_DIR"
trap 'rm -f "$BENCH_DIR"/*.out "$BENCH_DIR"/*.rss "$BENCH_DIR"/floor.xfdf "$DISK_DIR"/*.out' EXIT

# The data files, made once per size and kept for later runs.
datafile() {  # encoding size_mb -> path
  local path="$BENCH_DIR/data-$1-$2MB.txt"
  if [ ! -s "$path" ]; then
    case "$1" in
      utf8) "$gen" --utf8 "$2" "$path" ;;
      spans) "$gen" --spans "$2" "$path" ;;
      *) "$gen" "$2" "$path" ;;
    esac
  fi
  echo "$path"
}

now_ns() { date +%s%N; }

# Runs a command once; appends "wall_ns peak_kb cpu_ns" to the file $1
# (cpu: user + system time, to the hundredth of a second).
measure() {
  local log="$1"; shift
  local start end
  start=$(now_ns)
  /usr/bin/time -f '%M %U %S' -o "$BENCH_DIR/last.rss" "$@"
  end=$(now_ns)
  echo "$(( end - start )) $(tail -n 1 "$BENCH_DIR/last.rss" | awk '{ printf "%d %.0f", $1, ($2 + $3) * 1e9 }')" >>"$log"
}

median() {  # column of a log -> median
  cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The median of the ratios A / B of a column, run by run: the two runs of a
# round ran close together, so the ratio holds when the machine's speed
# drifts from round to round.
median_ratio() {  # log_a log_b column
  paste -d' ' <(cut -d' ' -f"$3" "$1") <(cut -d' ' -f"$3" "$2") | awk '$2 > 0 { print $1 / $2 }' | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

run_pdfform() {  # tag file [output_folder]
  local out="${3:-$BENCH_DIR}/pdfform.out"
  measure "$BENCH_DIR/$1-pdfform.log" "$convert" -q "$2" -o "$out"
  rm -f "$out"
}

run_iconv() {  # tag file from_encoding [output_folder]
  local out="${4:-$BENCH_DIR}/iconv.out"
  measure "$BENCH_DIR/$1-iconv.log" sh -c 'exec iconv -f "$1" -t UTF-8 "$2" >"$3"' \
    sh "$3" "$2" "$out"
  rm -f "$out"
}

# The durable copy of the large file's XFDF bytes: the least that its
# durable save must do.
run_floor() {
  local out="$DISK_DIR/copy.out"
  measure "$BENCH_DIR/disk-floor.log" dd if="$BENCH_DIR/floor.xfdf" of="$out" bs=1M conv=fsync status=none
  rm -f "$out"
}

big=$(datafile cp852 "$SIZE_MB")
small=$(datafile cp852 "$SMALL_MB")
big_utf8=$(datafile utf8 "$SIZE_MB")
spans=$(datafile spans "$SPANS_MB")
spans_small=$(datafile spans "$SPANS_SMALL_MB")
for tag in big small utf8 spans spans_small disk; do
  rm -f "$BENCH_DIR/$tag-pdfform.log" "$BENCH_DIR/$tag-iconv.log" "$BENCH_DIR/$tag-floor.log"
done
"$convert" -q "$big" -o "$BENCH_DIR/floor.xfdf"
cat "$big" "$small" "$big_utf8" "$spans" "$spans_small" >/dev/null  # into the page cache

# Every round runs each measurement once, the order turning from round to
# round, so that a busy moment of the machine does not fall on one side only.
step() {
  case "$1" in
    0) run_pdfform big "$big" ;;
    1) run_iconv big "$big" CP852 ;;
    2) run_pdfform small "$small" ;;
    3) run_iconv small "$small" CP852 ;;
    4) run_pdfform utf8 "$big_utf8" ;;
    5) run_iconv utf8 "$big_utf8" UTF-8 ;;
    6) run_pdfform spans "$spans" ;;
    7) run_iconv spans "$spans" CP852 ;;
    8) run_pdfform spans_small "$spans_small" ;;
    9) sync; run_pdfform disk "$big" "$DISK_DIR" ;;
    10) sync; run_floor ;;
  esac
}
steps=11
for ((round = 0; round < RUNS; round++)); do
  for ((i = 0; i < steps; i++)); do step $(((i + round) % steps)); done
done

report() {
  local bytes_big bytes_small bytes_utf8 bytes_spans bytes_spans_small
  bytes_big=$(stat -c %s "$big")
  bytes_small=$(stat -c %s "$small")
  bytes_utf8=$(stat -c %s "$big_utf8")
  bytes_spans=$(stat -c %s "$spans")
  bytes_spans_small=$(stat -c %s "$spans_small")
  awk -v runs="$RUNS" -v dir="$BENCH_DIR" -v disk_dir="$DISK_DIR" \
      -v bb="$bytes_big" -v bs="$bytes_small" -v bu="$bytes_utf8" \
      -v bsp="$bytes_spans" -v bss="$bytes_spans_small" \
      -v spp="$(median "$BENCH_DIR/spans-pdfform.log" 1)" -v spi="$(median "$BENCH_DIR/spans-iconv.log" 1)" \
      -v ssp="$(median "$BENCH_DIR/spans_small-pdfform.log" 1)" \
      -v tp="$(median "$BENCH_DIR/big-pdfform.log" 1)" -v ti="$(median "$BENCH_DIR/big-iconv.log" 1)" \
      -v rp="$(median "$BENCH_DIR/big-pdfform.log" 2)" -v ri="$(median "$BENCH_DIR/big-iconv.log" 2)" \
      -v sp="$(median "$BENCH_DIR/small-pdfform.log" 1)" -v si="$(median "$BENCH_DIR/small-iconv.log" 1)" \
      -v up="$(median "$BENCH_DIR/utf8-pdfform.log" 1)" -v ui="$(median "$BENCH_DIR/utf8-iconv.log" 1)" \
      -v urp="$(median "$BENCH_DIR/utf8-pdfform.log" 2)" \
      -v cp="$(median "$BENCH_DIR/big-pdfform.log" 3)" -v ci="$(median "$BENCH_DIR/big-iconv.log" 3)" \
      -v cpu_ratio="$(median_ratio "$BENCH_DIR/big-pdfform.log" "$BENCH_DIR/big-iconv.log" 3)" \
      -v dp="$(median "$BENCH_DIR/disk-pdfform.log" 1)" -v df="$(median "$BENCH_DIR/disk-floor.log" 1)" \
      -v disk_ratio="$(median_ratio "$BENCH_DIR/disk-pdfform.log" "$BENCH_DIR/disk-floor.log" 1)" '
    function mbps(bytes, ns) { return bytes / 1e6 / (ns / 1e9) }
    function verdict(ok) { return ok ? "met" : "MISSED" }
    BEGIN {
      ratio = tp / ti
      mem = rp * 1024 / bb
      nsb_small = sp / bs; nsb_big = tp / bb
      growth = (nsb_big / nsb_small - 1) * 100
      printf "Data files in %s; medians of %d runs.\n\n", dir, runs
      printf "code page 852, %.1f MB:\n", bb / 1e6
      printf "  pdfform-convert   %7.1f MB/s   (%.3f s)\n", mbps(bb, tp), tp / 1e9
      printf "  iconv             %7.1f MB/s   (%.3f s)\n", mbps(bb, ti), ti / 1e9
      printf "  time ratio pdfform-convert / iconv:  %.2f   (target <= 1.00: %s)\n", ratio, verdict(ratio <= 1.0)
      printf "  processor time (user + system): pdfform-convert %.2f s, iconv %.2f s\n", cp / 1e9, ci / 1e9
      printf "  processor-time ratio pdfform-convert / iconv:  %.2f   (target <= 1.00: %s)\n", cpu_ratio, verdict(cpu_ratio <= 1.0)
      printf "  peak memory pdfform-convert:  %.2f x the data file (%.0f MB)   (target <= 1.20: %s)\n", mem, rp / 1024, verdict(mem <= 1.2)
      printf "  peak memory iconv:            %.2f x the data file\n", ri * 1024 / bb
      printf "per-byte cost of pdfform-convert:\n"
      printf "  %.1f MB: %.2f ns/byte   %.1f MB: %.2f ns/byte   growth %+.1f%%   (target < 20%%: %s)\n", \
        bs / 1e6, nsb_small, bb / 1e6, nsb_big, growth, verdict(growth < 20)
      printf "  (iconv: %.2f ns/byte at %.1f MB)\n", si / bs, bs / 1e6
      printf "UTF-8 data file, %.1f MB:\n", bu / 1e6
      printf "  pdfform-convert   %7.1f MB/s   peak memory %.2f x\n", mbps(bu, up), urp * 1024 / bu
      printf "  iconv -f UTF-8    %7.1f MB/s\n", mbps(bu, ui)
      nsb_spans_small = ssp / bss; nsb_spans = spp / bsp
      spans_growth = (nsb_spans / nsb_spans_small - 1) * 100
      printf "one value of styled-run markers (\"$Span$b$x\" over and over):\n"
      printf "  %.1f MB: %.2f ns/byte   %.1f MB: %.2f ns/byte   growth %+.1f%%   (target < 20%%: %s)\n", \
        bss / 1e6, nsb_spans_small, bsp / 1e6, nsb_spans, spans_growth, verdict(spans_growth < 20)
      printf "  (iconv: %.2f ns/byte at %.1f MB)\n", spi / bsp, bsp / 1e6
      printf "code page 852, %.1f MB, the XFDF file written to the disk (%s):\n", bb / 1e6, disk_dir
      printf "  pdfform-convert, durable save          %.3f s wall\n", dp / 1e9
      printf "  dd bs=1M conv=fsync of the same XFDF   %.3f s wall   (the floor)\n", df / 1e9
      printf "  wall-time ratio to the floor, run by run:  %.2f   (target <= 1.15: %s)\n", disk_ratio, verdict(disk_ratio <= 1.15)
      printf "  (the conversion alone, its output in %s: %.3f s, %.2f x the floor)\n", dir, tp / 1e9, tp / df
      missed = !(ratio <= 1.0) + !(cpu_ratio <= 1.0) + !(mem <= 1.2) + !(growth < 20) + !(spans_growth < 20) + !(disk_ratio <= 1.15)
      exit missed > 0
    }'
}

missed=0
report || missed=1
if [ "$STARTUP" = 1 ]; then
  echo
  echo "Start-up (bench/startup.sh):"
  # Its own build and folder; RUNS, when set, is its rounds too.
  env -u BUILD_DIR -u BENCH_DIR CHECK=1 bash bench/startup.sh || missed=1
fi
if [ "$missed" = 0 ]; then
  echo "All targets met."
else
  echo "Some targets missed."
  [ "$CHECK" = 1 ] && exit 1
fi
exit 0
