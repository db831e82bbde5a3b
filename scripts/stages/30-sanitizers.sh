#!/bin/bash
# The test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/), run under CTest. Any report of either sanitizer fails the
# test that caused it. The desktop program's GTK back end and its end-to-end
# tests under Xvfb are left out (they are the toolkit's glue, and the main
# build runs them); everything that reads a data file or an XFDF file is in.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-deps.sh

sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPDFFORM_BUILD_GUI=OFF \
  -DCMAKE_C_FLAGS="$sanitize" -DCMAKE_CXX_FLAGS="$sanitize" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitize" -DCMAKE_SHARED_LINKER_FLAGS="$sanitize" >/dev/null
cmake --build build-asan -j"$(nproc)"

# Leaks inside system libraries (fontconfig, poppler, GLib, ...) are theirs;
# leaks of our own code still fail.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/stages/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-asan && ctest --output-on-failure -j"$(nproc)")
