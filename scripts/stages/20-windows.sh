#!/bin/bash
# The Windows programs: cross-built with mingw-w64 (warnings as errors) and
# tested under Wine on a virtual display: the Windows back end's own tests,
# the compiled resources, the conversions against the Linux converter,
# pdfform.exe end to end, pdfform-view.exe (filling, registration, and
# pdfform.exe handing it the XFDF file), and the MSI installer (msiexec /qn).
#
# Everything lives in build-wine/: the cross-build, a Linux converter when
# the main build has none, and a Wine prefix made afresh for each run.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build-wine

bash scripts/install-deps.sh core windows windows-tests
# The libraries of pdfform-view.exe, built from Debian's sources once.
winlibs=$(bash scripts/build-windows-libs.sh)

# The Czech locale: Wine takes its code page (1250) from it, and Czech file
# names need a UTF-8 locale on the Linux side.
if ! locale -a 2>/dev/null | grep -qix 'cs_CZ.utf-\?8'; then
  localedef -i cs_CZ -f UTF-8 cs_CZ.UTF-8
fi

# The Linux converter whose bytes the Windows programs must match, with the
# filling (--pdf) that pdfform-view.exe must match: the main build's, or one
# of our own.
if [ -f build/CMakeCache.txt ] && grep -q '^PDFFORM_BUILD_VIEW:BOOL=ON' build/CMakeCache.txt; then
  linux_build=build
else
  bash scripts/install-deps.sh view
  linux_build=$out/linux
  cmake -S . -B "$linux_build" -DCMAKE_BUILD_TYPE=Release -DPDFFORM_BUILD_TESTS=OFF \
    -DPDFFORM_BUILD_GUI=OFF -DPDFFORM_BUILD_VIEW=ON >/dev/null
fi
cmake --build "$linux_build" -j"$(nproc)" --target pdfform-convert
linux_convert=$(find "$linux_build" -type f -name pdfform-convert -perm -u+x | head -n 1)

cmake -S . -B "$out/cross" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release \
  -DPDFFORM_WERROR=ON \
  -DPDFFORM_BUILD_TESTS=ON \
  -DPDFFORM_BUILD_VIEW=ON \
  -DPDFFORM_WINLIBS="$winlibs" \
  -DPDFFORM_LINUX_CONVERT="$linux_convert" >/dev/null
cmake --build "$out/cross" -j"$(nproc)"

# A display of our own: Wine shows no message box without one.
state=$(mktemp -d)
xvfb_pid=
cleanup() {
  # Ends the processes of our own prefix only.
  if [ "${WINEPREFIX:-}" = "$out/prefix" ]; then wineserver -k 2>/dev/null || true; fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$state"
}
trap cleanup EXIT
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$state/display" 2>"$state/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -s "$state/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$state/xvfb.log"; exit 1; }
  sleep 0.1
done
[ -s "$state/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$state/display")

# One Wine prefix for the run, booted once; its server stays up until the
# end, so that each program starts quickly and Wine's own background
# processes are started once, here, and not by a test whose output ctest
# reads through a pipe.
export WINEPREFIX=$out/prefix
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko installers, no menu entries on the host.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1

cd "$out/cross"
ctest --output-on-failure
