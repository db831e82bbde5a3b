#!/bin/bash
# The version information and the application manifest of a Windows
# executable, decompiled with windres: the project's version, the program's
# own name, and a manifest that runs it as the invoking user, DPI aware.
#
# Usage: version_info.sh WINDRES EXE VERSION
set -uo pipefail
export LC_ALL=C

windres=$1 exe=$2 version=$3
name=$(basename "$exe" .exe)
decompiled=$(mktemp)
trap 'rm -f "$decompiled"' EXIT
if ! "$windres" -i "$exe" -O rc -o "$decompiled"; then
  echo "FAIL: windres cannot read $exe"
  exit 1
fi

failed=0
expect() {  # DESCRIPTION PATTERN: a line of the decompiled resources matches
  if grep -qE -- "$2" "$decompiled"; then
    echo "PASS $1"
  else
    echo "FAIL $1: no line matches /$2/"
    failed=$((failed + 1))
  fi
}

IFS=. read -r major minor patch <<<"$version"
expect "file version" "^ FILEVERSION $major, $minor, $patch, 0\$"
expect "product version" "^ PRODUCTVERSION $major, $minor, $patch, 0\$"
expect "version text" "VALUE \"FileVersion\", \"$version\"\$"
expect "product name" "VALUE \"ProductName\", \"pdfform\"\$"
expect "original file name" "VALUE \"OriginalFilename\", \"$name.exe\"\$"
expect "file description" "VALUE \"FileDescription\", \"$name: "
expect "copyright" "VALUE \"LegalCopyright\", \"Copyright .*MIT License\"\$"
expect "manifest" "^1 24 "
expect "runs as the invoking user" "requestedExecutionLevel level=\"\"asInvoker\"\""
expect "DPI aware" "<dpiAware [^>]*>true</dpiAware>"
expect "Windows 10 and 11" "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"
[ "$failed" -eq 0 ]
