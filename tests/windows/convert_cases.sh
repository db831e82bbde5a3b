#!/bin/bash
# pdfform-convert.exe under Wine beyond the conversion itself: --pdf fills
# the form through the worker of pdfform-view.exe beside it (a file, or
# standard output), never over the form; a wrong option is a usage error
# before anything is written; names with Czech letters in messages.
#
# Usage: convert_cases.sh CONVERT_EXE VIEW_EXE SOURCE_DIR
# Needs a booted WINEPREFIX and the cs_CZ.UTF-8 locale.
set -uo pipefail

convert_exe=$1 view_exe=$2 source=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/alone" "$work/Formuláře" "$work/Výstup"
cp "$convert_exe" "$work/bin/pdfform-convert.exe"
cp "$view_exe" "$work/bin/pdfform-view.exe"
cp "$convert_exe" "$work/alone/pdfform-convert.exe"
cp "$source/examples/tiskopis.PDF" "$work/Formuláře/daň.PDF"
cd "$work" || exit 1
export LC_ALL=cs_CZ.UTF-8  # code page 1250, as on the users' Windows
source "$(dirname "${BASH_SOURCE[0]}")/cases.sh"

expect() {  # what, expected, actual
  if [ "$2" = "$3" ]; then pass "$1"; else fail "$1" "expected [$2], got [$3]"; fi
}
# What the program wrote on standard error: Windows programs write a file
# in the ANSI code page (1250).
errors() { iconv -f CP1250 -t UTF-8 err.txt; }
# The words $2... on the page of the PDF file $1.
expect_on_page() {
  local what=$1 text missing=
  text=$(pdftotext -layout "$2" - 2>/dev/null)
  shift 2
  for word in "$@"; do grep -qF -- "$word" <<<"$text" || missing+=" \"$word\""; done
  if [ -z "$missing" ]; then pass "$what"; else fail "$what" "not on the page:$missing"; fi
}

# The example's values, the data file naming Výstup\f123 and Formuláře\daň
# in code page 852.
{ printf '"Výstup\\f123 Formuláře\\daň"\r\n' | iconv -f UTF-8 -t CP852
  tail -n +2 "$source/examples/zadost-cp852.txt"; } >data.txt
form_sum=$(md5sum <"Formuláře/daň.PDF")

wine bin/pdfform-convert.exe --pdf filled.pdf data.txt >out.txt 2>err.txt
expect "--pdf: exit status 0" 0 $?
expect "--pdf: no message" "" "$(cat out.txt err.txt)"
expect_on_page "--pdf: the Czech values on the page" filled.pdf "Kateřina" "Dvořáková" "Český Krumlov"
[ -f "Výstup/f123.XFDF" ] && pass "--pdf: the XFDF file at its name" || fail "--pdf" "no Výstup/f123.XFDF"

wine bin/pdfform-convert.exe -o - --pdf - data.txt >/dev/null 2>err.txt
expect "-o - with --pdf -: a usage error" 2 $?
wine bin/pdfform-convert.exe -o out.xfdf --pdf - data.txt >stdout.pdf 2>err.txt
expect "--pdf -: exit status 0" 0 $?
expect_on_page "--pdf -: the filled form on standard output" stdout.pdf "Kateřina" "Dvořáková"
qpdf --check stdout.pdf >/dev/null 2>&1 && pass "--pdf -: a whole PDF file" || fail "--pdf -" "qpdf --check fails"

wine bin/pdfform-convert.exe -o out.xfdf --pdf 'Formuláře\daň.PDF' data.txt >/dev/null 2>err.txt
expect "--pdf onto the form: refused" 1 $?
expect "--pdf onto the form: the form stays" "$form_sum" "$(md5sum <"Formuláře/daň.PDF")"
errors | grep -q 'Formuláře\\daň.PDF' && pass "--pdf onto the form: the message names it" ||
  fail "--pdf onto the form: the message names it" "$(errors)"

# Without pdfform-view.exe beside it: says what is missing.
wine alone/pdfform-convert.exe -o out.xfdf --pdf alone.pdf data.txt >/dev/null 2>err.txt
expect "--pdf without the worker: exit status 1" 1 $?
errors | grep -q 'daň.PDF: the form could not be filled: its worker .*pdfform-view.exe is missing' && pass "--pdf without the worker: names it" ||
  fail "--pdf without the worker: names it" "$(errors)"

# A wrong option: status 2, and nothing written.
rm -f "Výstup/f123.XFDF"
wine bin/pdfform-convert.exe --pdf x.pdf --bogus data.txt >/dev/null 2>err.txt
expect "a wrong option: status 2" 2 $?
[ ! -e "Výstup/f123.XFDF" ] && [ ! -e x.pdf ] && pass "a wrong option: nothing written" ||
  fail "a wrong option" "something was written"

# A missing form: the message names it as the user reads it.
{ printf '"Výstup\\f124 Formuláře\\chybí"\r\n' | iconv -f UTF-8 -t CP852; } >missing.txt
wine bin/pdfform-convert.exe --pdf m.pdf missing.txt >/dev/null 2>err.txt
expect "a missing form: exit status 1" 1 $?
errors | grep -q 'Formuláře\\chybí.PDF' && pass "a missing form: named in Czech" ||
  fail "a missing form: named in Czech" "$(errors)"

finish
