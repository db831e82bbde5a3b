#!/bin/bash
# Builds the Windows programs on this Linux machine with mingw-w64:
#   build-windows/bin/pdfform.exe          the desktop program (GUI)
#   build-windows/bin/pdfform-convert.exe  the command-line converter
# Both are 64-bit and statically linked: copy them anywhere, nothing else
# needs to be installed on Windows.
# Usage: scripts/build-windows.sh [BUILD_FOLDER]   (build-windows by default;
# absolute, or relative to the top of the tree)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
case "$build" in
  /*) ;;
  *) build=$PWD/$build ;;
esac

bash scripts/install-deps.sh windows
cmake -S . -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$build/bin" \
  -DPDFFORM_WERROR=ON \
  -DPDFFORM_BUILD_TESTS=OFF \
  -DPDFFORM_BUILD_VIEW=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target pdfform pdfform-convert
x86_64-w64-mingw32-strip "$build/bin/pdfform.exe" "$build/bin/pdfform-convert.exe"
echo "Built $build/bin/pdfform.exe and $build/bin/pdfform-convert.exe"
