#!/bin/bash
# Builds the fuzz targets (clang's libFuzzer, with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each: first on its regression inputs
# in fuzz/regressions/<target>/, then fuzzing for a while from the seeds
# (the data files of tests/data/ and examples/, fuzz/seeds/<target>/ and the
# regression inputs).
#
# Usage: bash fuzz/run.sh [TARGET...]      (all targets by default)
# Settings (environment):
#   FUZZ_SECONDS=60          how long each target fuzzes (0: regressions only)
#   FUZZ_BUILD_DIR=build-fuzz
#
# Exit status 0 when no target found anything. A finding is kept in
# $FUZZ_BUILD_DIR/findings/ and named on the output; once the fault is
# fixed, copy the input to fuzz/regressions/<target>/ so that every later
# run (and the test suite) replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
seconds="${FUZZ_SECONDS:-60}"
build="${FUZZ_BUILD_DIR:-build-fuzz}"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(datafile value viewer fill)

bash scripts/install-deps.sh core harden view
cmake -S fuzz -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

# fuzz_fill's worker: pdfform-fill with the sanitizers, as the sanitizer
# stage builds it (in build-asan/).
if [[ " ${targets[*]} " == *" fill "* ]]; then
  sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  [ -f build-asan/CMakeCache.txt ] || cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPDFFORM_BUILD_GUI=OFF -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" >/dev/null
  cmake --build build-asan -j"$(nproc)" --target pdfform-fill
  export PDFFORM_FILL_WORKER="$top/build-asan/cli/pdfform-fill"
fi

# The seeds every target starts from: the data files the project holds.
seeds="$build/seeds"
rm -rf "$seeds" && mkdir -p "$seeds"
find tests/data examples -type f -name '*.txt' -exec cp {} "$seeds/" \;

findings="$top/$build/findings"
rm -rf "$findings" && mkdir -p "$findings"
failed=()
for target in "${targets[@]}"; do
  fuzzer="$top/$build/fuzz_$target"
  regressions="$top/fuzz/regressions/$target"
  corpus="$top/$build/corpus/$target"
  mkdir -p "$regressions" "$corpus"
  export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

  echo "== fuzz_$target: regression inputs"
  mapfile -t inputs < <(find "$regressions" -type f | sort)
  if [ ${#inputs[@]} -gt 0 ] && ! "$fuzzer" -runs=1 "${inputs[@]}" >"$findings/$target-regressions.log" 2>&1; then
    tail -n 40 "$findings/$target-regressions.log"
    failed+=("$target (a regression input)")
    continue
  fi

  [ "$seconds" -gt 0 ] || continue
  echo "== fuzz_$target: fuzzing for $seconds s"
  # The first folder takes the new inputs; the others are only read.
  own_seeds=()
  [ -d "$top/fuzz/seeds/$target" ] && own_seeds=("$top/fuzz/seeds/$target")
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -max_len=16384 \
      -dict="$top/fuzz/datafile.dict" -artifact_prefix="$findings/$target-" \
      -print_final_stats=1 "$corpus" "$seeds" "${own_seeds[@]}" "$regressions" \
      >"$findings/$target.log" 2>&1; then
    tail -n 60 "$findings/$target.log"
    failed+=("$target")
    continue
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$findings/$target.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]}"
  echo "Inputs: $(find "$findings" -type f ! -name '*.log' | tr '\n' ' ')"
  exit 1
fi
echo "Fuzzing found nothing."
