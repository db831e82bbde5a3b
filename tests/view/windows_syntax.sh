#!/bin/bash
# Compiles each source of the form filling (fill/) with the Windows
# cross-compiler, syntax only, warnings as errors, against this machine's
# qpdf, expat and FreeType headers: the filling must build for Windows, so it may use
# no POSIX-only or GLib calls. Exits 77 (skipped) when mingw-w64 is missing.
# Usage: windows_syntax.sh SOURCE_ROOT SOURCE...   (absolute paths)
set -euo pipefail
root=$1
shift
compiler=$(command -v x86_64-w64-mingw32-g++-posix || command -v x86_64-w64-mingw32-g++ || true)
if [ -z "$compiler" ]; then
  echo "no x86_64-w64-mingw32-g++: skipped"
  exit 77
fi
# The headers as a folder of their own, so that no other Linux header is seen.
headers=$(mktemp -d)
trap 'rm -rf "$headers"' EXIT
ln -s /usr/include/qpdf "$headers/qpdf"
ln -s /usr/include/expat.h /usr/include/expat_external.h "$headers/"
ln -s /usr/include/freetype2 "$headers/freetype2"
failed=0
for source in "$@"; do
  if ! "$compiler" -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wshadow -Werror \
      -DPOINTERHOLDER_TRANSITION=4 -DPDFFORM_VERSION=\"0\" -I"$root" -isystem "$headers" -isystem "$headers/freetype2" "$source"; then
    echo "FAILED: $source"
    failed=1
  fi
done
exit $failed
