#!/bin/bash
# Builds the packages into out/ (or the folder given):
#   pdfform_VERSION_amd64.deb      the Linux programs as a Debian package
#   pdfform-VERSION-win64.zip      the Windows programs, their README and
#                                   the licence
# Installs what it needs from Debian's packages; safe to run twice.
# Usage: scripts/package.sh [OUT_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
out=${1:-out}
case $out in /*) ;; *) out=$top/$out ;; esac
mkdir -p "$out"

bash scripts/install-deps.sh core gtk view package windows

# The Debian package: a release build with all of Debian's hardening flags
# (bindnow included), stripped by cpack as Debian strips its packages
# (strip-for-package.sh). CMake takes no CPPFLAGS, where _FORTIFY_SOURCE
# is, and reads the others only when it first configures a folder: every
# flag is handed over here, and again on every run.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
cmake -S . -B "$top/build-deb" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPDFFORM_PACKAGE=ON \
  -DPDFFORM_BUILD_TESTS=OFF -DPDFFORM_BUILD_GUI=ON -DPDFFORM_BUILD_VIEW=ON \
  -DCMAKE_C_FLAGS="$CPPFLAGS $CFLAGS" -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" \
  -DCMAKE_STRIP="$top/scripts/strip-for-package.sh" >/dev/null
cmake --build "$top/build-deb" -j"$(nproc)"
(cd "$top/build-deb" && cpack -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS DEB_BUILD_MAINT_OPTIONS
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$top/build-deb/CMakeCache.txt")
echo "Built $out/pdfform_${version}_amd64.deb"

# The Windows zip: the programs of the cross-build, a README for Windows
# users and the licence, with Windows line ends.
bash scripts/build-windows.sh build-windows >/dev/null
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder=$stage/pdfform-$version
mkdir -p "$folder"
cp "$top"/build-windows/bin/*.exe "$folder/"
sed 's/$/\r/' packaging/README-Windows.txt >"$folder/README.txt"
sed 's/$/\r/' LICENSE >"$folder/LICENSE.txt"
zip="$out/pdfform-$version-win64.zip"
rm -f "$zip"
(cd "$stage" && TZ=UTC zip -qrX "$zip" "pdfform-$version")
echo "Built $zip"
