#!/bin/bash
# Builds the packages into out/ (or the folder given):
#   pdfform_VERSION_amd64.deb      the Linux programs as a Debian package
#   pdfform-VERSION-win64.zip      the Windows programs and the texts that
#                                   packaging/windows-texts.list names: the
#                                   README, the administrators' notes
#                                   (WINDOWS.txt), the licences
#   pdfform-VERSION-x64.msi        the same as a Windows installer (per
#                                   machine, into Program Files\pdfform)
# Installs what it needs from Debian's packages; safe to run twice.
# Usage: scripts/package.sh [OUT_FOLDER]
#
# Signing: with PDFFORM_SIGN_CERT (a certificate, PEM or DER, or a PKCS#7
# chain) and PDFFORM_SIGN_KEY (its private key), the Windows programs and the
# installer are signed with osslsigncode (SHA-256). PDFFORM_SIGN_PASS_FILE
# names a file holding the key's password, PDFFORM_SIGN_TIMESTAMP a
# time-stamp server (http://...). Without a certificate they stay unsigned.
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
out=${1:-out}
case $out in /*) ;; *) out=$top/$out ;; esac
mkdir -p "$out"
# Signing needs both files; checked before anything is built.
if [ -n "${PDFFORM_SIGN_CERT:-}${PDFFORM_SIGN_KEY:-}" ]; then
  for file in "${PDFFORM_SIGN_CERT:-}" "${PDFFORM_SIGN_KEY:-}"; do
    [ -n "$file" ] && [ -f "$file" ] && continue
    echo "package.sh: signing needs both PDFFORM_SIGN_CERT and PDFFORM_SIGN_KEY, as files" >&2
    exit 1
  done
fi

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

# Signs a Windows program or installer in place, when a certificate is given.
sign() {
  [ -n "${PDFFORM_SIGN_CERT:-}${PDFFORM_SIGN_KEY:-}" ] || return 0
  local options=(-certs "$PDFFORM_SIGN_CERT" -key "$PDFFORM_SIGN_KEY" -h sha256 -n pdfform)
  [ -n "${PDFFORM_SIGN_PASS_FILE:-}" ] && options+=(-readpass "$PDFFORM_SIGN_PASS_FILE")
  [ -n "${PDFFORM_SIGN_TIMESTAMP:-}" ] && options+=(-ts "$PDFFORM_SIGN_TIMESTAMP")
  rm -f "$1.signed"
  if ! osslsigncode sign "${options[@]}" -in "$1" -out "$1.signed" >/dev/null; then
    rm -f "$1.signed"
    echo "package.sh: cannot sign $1 with $PDFFORM_SIGN_CERT" >&2
    return 1
  fi
  mv "$1.signed" "$1"
}
# The Windows folder: the programs of the cross-build (signed) and the
# texts, with Windows line ends. It goes into the zip as it is, and into
# the installer.
bash scripts/build-windows.sh build-windows >/dev/null
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder=$stage/pdfform-$version
mkdir -p "$folder"
for exe in "$top"/build-windows/bin/*.exe; do
  cp "$exe" "$folder/"
  sign "$folder/$(basename "$exe")"
done
# The texts, as packaging/windows-texts.list names them: the installer
# installs every file of the folder.
while read -r name sources; do
  case $name in '' | '#'*) continue ;; esac
  # shellcheck disable=SC2086  # the sources are separated by spaces
  sed 's/\r*$/\r/' $sources >"$folder/$name"
done <packaging/windows-texts.list
zip="$out/pdfform-$version-win64.zip"
rm -f "$zip"
(cd "$stage" && TZ=UTC zip -qrX "$zip" "pdfform-$version")
echo "Built $zip"

msi="$out/pdfform-$version-x64.msi"
rm -f "$msi"
bash scripts/build-msi.sh "$folder" "$version" "$msi"
sign "$msi"
echo "Built $msi"
