#!/bin/bash
# Builds the Windows programs on this Linux machine with mingw-w64:
#   build-windows/bin/pdfform.exe          the desktop program (GUI)
#   build-windows/bin/pdfform-convert.exe  the command-line converter
#   build-windows/bin/pdfform-view.exe     the XFDF handler (GUI)
# All are 64-bit and statically linked: copy them anywhere, nothing else
# needs to be installed on Windows. The libraries of pdfform-view.exe are
# built from Debian's sources first (scripts/build-windows-libs.sh), once.
# Usage: scripts/build-windows.sh [BUILD_FOLDER]   (build-windows by default)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
case "$build" in
  /*) ;;
  *) build=$PWD/$build ;;
esac

bash scripts/install-deps.sh windows
winlibs=$(bash scripts/build-windows-libs.sh)
cmake -S . -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$build/bin" \
  -DPDFFORM_WINLIBS="$winlibs" \
  -DPDFFORM_WERROR=ON \
  -DPDFFORM_BUILD_TESTS=OFF \
  -DPDFFORM_BUILD_VIEW=ON >/dev/null
targets=(pdfform pdfform-convert pdfform-view)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"
programs=()
for target in "${targets[@]}"; do programs+=("$build/bin/$target.exe"); done
x86_64-w64-mingw32-strip "${programs[@]}"
for program in "${programs[@]}"; do echo "Built $program"; done
