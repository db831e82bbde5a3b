#!/bin/bash
# pdfform-convert.exe under Wine writes the same bytes as pdfform-convert on
# Linux, and ends with the same exit status, for every data file of the
# test fixtures, and for a generated one of a few megabytes (records over
# several blocks of memory, the XFDF file written in many pieces).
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

# Converts the data file $2 in the folder $1 (named relative to it, on both
# sides) and compares the results.
compare() {
  local folder=$1 input=$2
  local name=${input%.txt}
  (cd "$folder" && "$linux_convert" -o "$work/$name.linux" "$input" >/dev/null 2>&1)
  local linux_status=$?
  (cd "$folder" && wine "$win_work\\pdfform-convert.exe" -o "$win_work\\$name.windows" "$input" >/dev/null 2>&1)
  local windows_status=$?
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
}

for input in "$data"/*.txt; do
  compare "$data" "$(basename "$input")"
done

# A large data file: fields of every kind, with code page 852 letters.
mkdir "$work/large"
awk 'BEGIN {
  printf "\"large form\"\r\n"
  for (i = 0; i < 60000; i++) {
    k = i % 4
    if (k == 0) printf "\"F%d\" \"Zadost o vyd\240n\241 & <ref> %d\"\r\n", i, i
    else if (k == 1) printf "\"F%d\" \"radek jedna~\330\240dek\r\ndva\"\r\n", i
    else if (k == 2) printf "\"F%d\" \"$RichText$color:red$text $Span$font-weight:bold$tucne$/Span$\"\r\n", i
    else printf "\"F%d\" \"\"\r\n", i
  }
}' >"$work/large/large.txt"
compare "$work/large" large.txt

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
