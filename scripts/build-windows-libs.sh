#!/bin/bash
# Builds the libraries that pdfform-view.exe links, for 64-bit Windows with
# mingw-w64, statically, from Debian 12's source packages:
#   zlib           Debian's own mingw-w64 build (libz-mingw-w64-dev)
#   libjpeg-turbo  without its assembler parts
#   qpdf           with its own crypto (no GnuTLS or OpenSSL for Windows)
#   expat
#   freetype       the font engine alone: no HarfBuzz, PNG, bzip2 or Brotli
# They are built once into a cache folder named after their versions and
# this script, and reused from there. Prints that folder (the prefix with
# include/, lib/ and lib/pkgconfig/) as its only line on standard output;
# the build's progress goes to standard error.
#
# Usage: scripts/build-windows-libs.sh
#   PDFFORM_WINLIBS_CACHE  where the prefixes are kept
#                          (~/.cache/pdfform-winlibs by default)
# Needs root the first time: it installs packages and adds the source
# entries to apt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
say() { echo "build-windows-libs: $*" >&2; }

# The source packages of Debian 12 that are built, with their versions. When
# the archive no longer has that version, the newest one of the same
# upstream version is taken.
sources=("libjpeg-turbo 1:2.1.5-2" "qpdf 11.3.0-1+deb12u1" "expat 2.5.0-1+deb12u2"
         "freetype 2.12.1+dfsg-5+deb12u4")

bash "$here/install-deps.sh" windows windows-libs >&2

zlib_version=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)
# The prefix is named after this script (its versions and flags) and the
# toolchain, so that a change of either builds anew.
key=winlibs-$(cat "$0" "$root/cmake/mingw-w64.cmake" | sha256sum | cut -c1-16)
cache=${PDFFORM_WINLIBS_CACHE:-$HOME/.cache/pdfform-winlibs}
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then  # built by another run meanwhile
  echo "$prefix"
  exit 0
fi
started=$(date +%s)

# --- Source entries for the archive the machine's packages come from.
src_list=/etc/apt/sources.list.d/pdfform-deb-src.sources
old_list=/etc/apt/sources.list.d/pdfform-deb-src.list

# deb822 stanzas of Debian archives, turned into deb-src stanzas.
debian_stanzas() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$f" != "$src_list" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
    {
      types = ""; uris = ""; enabled = "yes"; rest = ""
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^#/) continue
        if ($i ~ /^Types:/) { types = $i; continue }
        if ($i ~ /^URIs:/) uris = $i
        if ($i ~ /^Enabled:/ && tolower($i) ~ /no/) enabled = "no"
        rest = rest $i "\n"
      }
      if (enabled == "yes" && types ~ /[ \t]deb([ \t]|$)/ &&
          uris ~ /\/debian(-security)?\/?([ \t]|$)/)
        printf "Types: deb-src\n%s\n", rest
    }' "$f"
  done
}

# One-line entries of Debian archives, as deb-src lines.
debian_lines() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] && [ "$f" != "$old_list" ] || continue
    sed -nE 's#^deb([ \t].*/debian(-security)?/?[ \t].*)$#deb-src\1#p' "$f"
  done
}

has_sources() {
  apt-cache showsrc --only-source qpdf 2>/dev/null | grep -q '^Version:'
}

if ! has_sources; then
  stanzas=$(debian_stanzas)
  lines=$(debian_lines)
  [ -n "$stanzas" ] && printf '%s\n' "$stanzas" >"$src_list"
  [ -n "$lines" ] && printf '%s\n' "$lines" >"$old_list"
  if [ -z "$stanzas$lines" ]; then
    say "no Debian archive among apt's sources; cannot fetch the source packages"
    exit 1
  fi
  say "added deb-src entries for the machine's Debian archive; updating apt"
  apt-get update -qq >&2
  has_sources || { say "apt has no source packages after the update"; exit 1; }
fi

work=$cache/$key.work
mkdir -p "$work" "$prefix/lib/pkgconfig" "$prefix/include"
mingw=/usr/x86_64-w64-mingw32
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
unset PKG_CONFIG_PATH

# zlib: Debian's build; its pkg-config file, made for our prefix's path.
cat >"$prefix/lib/pkgconfig/zlib.pc" <<EOF
libdir=$mingw/lib
includedir=$mingw/include

Name: zlib
Description: zlib compression library
Version: ${zlib_version%%+*}
Libs: \${libdir}/libz.a
Cflags: -I\${includedir}
EOF

# The versions of source package $1 to try: $2 first, then the others of
# the same upstream version that apt offers, newest first.
candidates() {
  local upstream=${2%-*}
  echo "$2"
  apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' |
    while read -r v; do
      [ "${v%-*}" = "$upstream" ] && [ "$v" != "$2" ] && echo "$v"
    done | sort -r -V
}

# Fetches and unpacks source package $1 (version $2, or the next candidate
# when the archive does not have it) into $work; echoes its folder.
fetch() {
  local dir=$work/$1-src v
  if [ ! -f "$dir/.unpacked" ]; then
    for v in $(candidates "$1" "$2"); do
      rm -rf "$dir"
      mkdir -p "$dir"
      if (cd "$dir" && apt-get source -qq "$1=$v" >"$dir/apt.log" 2>&1); then
        echo "$1 $v" >>"$prefix/versions.txt"
        touch "$dir/.unpacked"
        break
      fi
      say "$1 $v: $(grep -m1 '^E:' "$dir/apt.log" || echo 'cannot fetch')"
    done
    [ -f "$dir/.unpacked" ] || { say "cannot fetch $1"; return 1; }
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# Configures, builds and installs the CMake project in $2 into the prefix;
# $1 names it, further arguments are its options. $targets limits the build
# to those targets and $component the installation to that component.
cmake_build() {
  local name=$1 src=$2
  shift 2
  [ -f "$work/$name.done" ] && return 0
  say "building $name"
  rm -rf "$work/$name-build"
  cmake -S "$src" -B "$work/$name-build" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DPDFFORM_WINLIBS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF \
    "$@" >"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; say "cannot configure $name"; return 1; }
  cmake --build "$work/$name-build" -j"$(nproc)" ${targets:+--target $targets} \
    >>"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; say "cannot build $name"; return 1; }
  cmake --install "$work/$name-build" ${component:+--component $component} \
    >>"$work/$name.log" 2>&1 ||
    { tail -n 40 "$work/$name.log" >&2; say "cannot install $name"; return 1; }
  touch "$work/$name.done"
}

declare -A version
for entry in "${sources[@]}"; do
  read -r name pinned <<<"$entry"
  version[$name]=$pinned
done

src=$(fetch libjpeg-turbo "${version[libjpeg-turbo]}")
cmake_build libjpeg-turbo "$src" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF

src=$(fetch expat "${version[expat]}")
# Debian's fixes test "XML_DTD == 1", as its own build defines it; the CMake
# build defines it empty.
sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$src/expat/expat_config.h.cmake"
cmake_build expat "$src/expat" \
  -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
  -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF

src=$(fetch qpdf "${version[qpdf]}")
# The system library is libadvapi32.a; a case-sensitive linker finds no
# "Advapi32", and qpdf's checks would then fail or ask for libatomic.
sed -i 's/\bAdvapi32\b/advapi32/g' "$src/CMakeLists.txt"
# Only the library: qpdf's programs and tests are not needed.
targets=libqpdf component=dev cmake_build qpdf "$src" \
  -DBUILD_STATIC_LIBS=ON -DUSE_IMPLICIT_CRYPTO=OFF -DREQUIRE_CRYPTO_NATIVE=ON \
  -DBUILD_DOC=OFF -DINSTALL_EXAMPLES=OFF -DINSTALL_MANUAL=OFF -DINSTALL_CMAKE_PACKAGE=OFF

src=$(fetch freetype "${version[freetype]}")
# Only what reads a form's font programs: zlib is Debian's mingw-w64 build.
cmake_build freetype "$src" \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$mingw/lib/libz.a" -DZLIB_INCLUDE_DIR="$mingw/include"

# qpdf's random numbers come from the system's crypto provider.
grep -q '^Libs.private:' "$prefix/lib/pkgconfig/libqpdf.pc" ||
  sed -i 's/^Libs: .*/&\nLibs.private: -ladvapi32/' "$prefix/lib/pkgconfig/libqpdf.pc"

touch "$prefix/.complete"
rm -rf "$work"
say "built in $(($(date +%s) - started)) s into $prefix"
echo "$prefix"
