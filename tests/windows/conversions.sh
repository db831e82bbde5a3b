#!/bin/bash
# pdfform-convert.exe under Wine writes the same bytes as pdfform-convert on
# Linux, and ends with the same exit status, for every data file of the
# test fixtures, for a generated one of a few megabytes (records over
# several blocks of memory, the XFDF file written in many pieces) and for
# random ones; and "-o -" writes the same bytes as "-o FILE".
#
# Usage: conversions.sh WINDOWS_CONVERT_EXE LINUX_CONVERT DATA_FOLDER [NOTES_FOLDER]
# What a first try that differed gave is kept in a folder of its own under
# NOTES_FOLDER (the system's temporary folder when none is given).
set -uo pipefail

windows_convert=$1 linux_convert=$2 data=$3 notes=${4:-${TMPDIR:-/tmp}}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$windows_convert" "$work/pdfform-convert.exe"
win_work=$(winepath -w "$work")
passed=0
failed=0

# Runs pdfform-convert.exe on the data file $2 in the folder $1, with -o FILE
# and with -o -, and compares with the Linux result; sets verdict to an empty
# text when all agree, else to what differs, with what the program said.
run_windows() {
  local folder=$1 input=$2 linux_status=$3
  local name=${input%.txt}
  rm -f "$work/$name.windows" "$work/$name.stdout"
  (cd "$folder" && wine "$win_work\\pdfform-convert.exe" -o "$win_work\\$name.windows" "$input" >/dev/null \
    2>"$work/$name.errors")
  local windows_status=$?
  (cd "$folder" && wine "$win_work\\pdfform-convert.exe" -o - "$input" >"$work/$name.stdout" 2>"$work/$name.stdout-errors")
  local stdout_status=$?
  verdict=
  if [ "$linux_status" -ne "$windows_status" ]; then
    verdict="exit status $windows_status under Wine, $linux_status on Linux"$'\n'$(sed 's/^/    /' "$work/$name.errors")
  elif [ -e "$work/$name.linux" ] && ! cmp -s "$work/$name.linux" "$work/$name.windows"; then
    verdict="the XFDF bytes differ"
  elif [ "$stdout_status" -ne "$windows_status" ]; then
    verdict="-o - ends with status $stdout_status, -o FILE with $windows_status"$'\n'$(sed 's/^/    /' "$work/$name.stdout-errors")
  elif [ -e "$work/$name.windows" ] && ! cmp -s "$work/$name.windows" "$work/$name.stdout"; then
    verdict="-o - differs from -o FILE ($(stat -c %s "$work/$name.stdout") bytes against $(stat -c %s "$work/$name.windows"))"$'\n'$(sed 's/^/    /' "$work/$name.stdout-errors")
  fi
}

# Keeps what the first try that differed gave, for the data file $2 in the
# folder $1: its outputs and a listing of the folders, then a run of each
# side again. The Linux program is run again to see whether its result
# repeats; the Wine runs are run again with Wine's own error messages
# (WINEDEBUG=err+all). Prints the folder and which side failed.
keep_first_try() {
  local folder=$1 input=$2 linux_status=$3
  local name=${input%.txt}
  local kept
  kept=$(mktemp -d "$notes/pdfform-conversion-note.XXXXXX") || return
  cp -p "$work/$name".* "$kept/" 2>/dev/null
  { echo "== $folder"; ls -la "$folder"; echo "== $work"; ls -la "$work"; } >"$kept/listing.txt" 2>&1
  (cd "$folder" && "$linux_convert" -o "$kept/$name.linux-again" "$input" >/dev/null 2>"$kept/$name.linux-again-errors")
  local linux_again=$?
  (cd "$folder" && WINEDEBUG=err+all wine "$win_work\\pdfform-convert.exe" -o "$(winepath -w "$kept")\\$name.windows-debug" \
    "$input" >/dev/null 2>"$kept/$name.windows-debug-errors")
  echo "-o FILE: status $?" >"$kept/statuses.txt"
  (cd "$folder" && WINEDEBUG=err+all wine "$win_work\\pdfform-convert.exe" -o - "$input" \
    >"$kept/$name.stdout-debug" 2>"$kept/$name.stdout-debug-errors")
  echo "-o -: status $?" >>"$kept/statuses.txt"
  echo "Linux: status $linux_status, again $linux_again" >>"$kept/statuses.txt"
  local side="Wine (the Linux result repeats)"
  if [ "$linux_again" -ne "$linux_status" ] ||
    { [ -e "$work/$name.linux" ] && ! cmp -s "$work/$name.linux" "$kept/$name.linux-again"; }; then
    side="Linux (its result changed when it ran again)"
  fi
  echo "NOTE $input: the side that failed: $side; outputs, listing and a run under WINEDEBUG=err+all in $kept"
}

# Converts the data file $2 in the folder $1 (named relative to it, on both
# sides) and compares the results. A difference is tried once more: among
# thousands of runs under Wine, one has now and then ended differently
# without a fault of the program found, and never twice in a row. What the
# first try gave is printed either way; only a difference on both tries
# fails.
compare() {
  local folder=$1 input=$2
  local name=${input%.txt}
  (cd "$folder" && "$linux_convert" -o "$work/$name.linux" "$input" >/dev/null 2>&1)
  local linux_status=$?
  run_windows "$folder" "$input" "$linux_status"
  if [ -n "$verdict" ]; then
    echo "NOTE $input, first try: $verdict"
    keep_first_try "$folder" "$input" "$linux_status"
    run_windows "$folder" "$input" "$linux_status"
  fi
  if [ -n "$verdict" ]; then
    failed=$((failed + 1))
    echo "FAIL $input: $verdict"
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

# Random data files (RANDOM_FILES of them, 200 unless set): bytes of every
# value, line ends of every kind and the markers of the format, from a fixed
# seed, so that a failure can be made again.
mkdir "$work/random"
python3 - "$work/random" "${RANDOM_FILES:-200}" <<'PY'
import random, sys
folder, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(20261217)
pieces = [b'"', b'" "', b'\r\n', b'\n', b'\r', b'~', b'$RichText$', b'$Span$', b'$/Span$', b'$',
          b'<', b'&amp;', b'\t', b'\x00', b'[UTF-8]', b'\xef\xbb\xbf', 'ř'.encode(), b'\xfd\xa0']
for i in range(count):
    out = bytearray()
    if rng.random() < 0.3:
        out += b'[UTF-8]\r\n'
    out += b'"r%d form"\r\n' % i
    for _ in range(rng.randrange(1, 40)):
        if rng.random() < 0.5:
            out += rng.choice(pieces)
        else:
            out += bytes(rng.randrange(256) for _ in range(rng.randrange(1, 12)))
    with open('%s/r%03d.txt' % (folder, i), 'wb') as f:
        f.write(out)
PY
for input in "$work"/random/*.txt; do
  compare "$work/random" "$(basename "$input")"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
