#!/bin/bash
# pdfform-convert.exe under Wine writes the same bytes as pdfform-convert on
# Linux, and ends with the same exit status, for every data file of the
# test fixtures.
#
# Usage: conversions.sh WINDOWS_CONVERT_EXE LINUX_CONVERT DATA_FOLDER
set -uo pipefail

windows_convert=$1 linux_convert=$2 data=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$windows_convert" "$work/pdfform-convert.exe"
win_work=$(winepath -w "$work")
passed=0
failed=0

cd "$data" || exit 1
for input in *.txt; do
  name=${input%.txt}
  "$linux_convert" -o "$work/$name.linux" "$input" >/dev/null 2>&1
  linux_status=$?
  # Relative to the fixtures' folder, as on Linux.
  wine "$win_work\\pdfform-convert.exe" -o "$win_work\\$name.windows" "$input" >/dev/null 2>&1
  windows_status=$?
  if [ "$linux_status" -ne "$windows_status" ]; then
    failed=$((failed + 1))
    echo "FAIL $input: exit status $windows_status under Wine, $linux_status on Linux"
  elif [ -e "$work/$name.linux" ] && ! cmp -s "$work/$name.linux" "$work/$name.windows"; then
    failed=$((failed + 1))
    echo "FAIL $input: the XFDF bytes differ"
  else
    passed=$((passed + 1))
    echo "PASS $input"
  fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
