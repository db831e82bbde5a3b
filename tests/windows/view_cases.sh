#!/bin/bash
# pdfform-view.exe under Wine (its registration: registration_cases.sh):
# filling the example form and the fixture form (against the Linux program's copy),
# pdfform.exe handing it its XFDF file end to end, runs at the same time
# keeping each other's copies listed, Czech letters in every
# path (named by the data file in code page 852, in UTF-8 and in the ANSI
# code page), forms on a network share, and the messages of a missing file
# or viewer.
#
# Usage: view_cases.sh VIEW_EXE PDFFORM_EXE BOX_RUNNER_EXE RECORDER_EXE
#                      LINUX_CONVERT SOURCE_DIR
#   LINUX_CONVERT: pdfform-convert built for Linux with --pdf
# Needs a booted WINEPREFIX, a DISPLAY and the cs_CZ.UTF-8 locale.
set -uo pipefail

view_exe=$1 pdfform_exe=$2 runner_exe=$3 recorder_exe=$4 linux_convert=$5 source=$6

work=$(mktemp -d)
# The programs in a folder whose name has a space, as under Program Files.
bin="$work/Program Files/pdfform"
mkdir -p "$bin" "$work/forms"
cp "$view_exe" "$bin/pdfform-view.exe"
cp "$pdfform_exe" "$bin/pdfform.exe"
cp "$runner_exe" "$work/box_runner.exe"
cp "$recorder_exe" "$work/recorder.exe"
cp "$source/examples/tiskopis.PDF" "$work/forms/tiskopis.PDF"
cp "$source/tests/data/forms/allfields.pdf" "$work/forms/allfields.PDF"
cd "$work" || exit 1

export LC_ALL=cs_CZ.UTF-8  # code page 1250, as on the users' Windows
win_work=$(winepath -w "$work")
win_view="$win_work\\Program Files\\pdfform\\pdfform-view.exe"
recorder_log=$work/recorder.log
source "$(dirname "${BASH_SOURCE[0]}")/cases.sh"

classes='HKCU\Software\Classes'
reset_registry() {
  for key in "$classes\\.xfdf" "$classes\\pdfform.xfdf" "$classes\\.pdf" "$classes\\recorder.pdf" \
    'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\FileExts\.xfdf' \
    'HKCR\.xfdf' 'HKCR\pdfform.xfdf' 'HKCR\recorder.xfdf' 'HKCR\.pdf' 'HKCR\recorder.pdf'; do
    reg_remove "$key"
  done
}
trap 'reset_registry; rm -rf "$work"' EXIT

# The recorder as the program for PDF files.
register_recorder() {
  reg_set_default 'HKCR\.pdf' 'recorder.pdf'
  reg_set_default 'HKCR\recorder.pdf\shell\open\command' "\"$win_work\\recorder.exe\" \"%1\""
}

# Wine's HKEY_CLASSES_ROOT does not show the user's classes as Windows does;
# the cases that open an XFDF file through the shell copy them over.
merge_user_classes() {
  wine reg copy "$classes\\.xfdf" 'HKCR\.xfdf' /s /f >/dev/null 2>&1
  wine reg copy "$classes\\pdfform.xfdf" 'HKCR\pdfform.xfdf' /s /f >/dev/null 2>&1
}

# Runs a program of the test under the box runner: $1 the program, then its
# arguments.
run() {
  rm -f report.txt "$recorder_log"
  wine box_runner.exe report.txt 90 "$@" >/dev/null 2>&1
}

# The copies are named NAME-HASH.pdf, HASH eight hexadecimal digits of a hash
# of the XFDF file's path: the expectations write NAME-#.pdf.
hashless() { sed -E 's/-[0-9a-f]{8}(\.filled)?\.pdf/-#\1.pdf/g'; }

expect_report() {
  if printf '%s' "$2" | cmp -s - <(hashless <report.txt); then
    pass "$1"
  else
    fail "$1" "report differs"
    diff <(printf '%s' "$2") <(hashless <report.txt) | sed 's/^/    /'
  fi
}

# The viewer is started by the shell and may still be writing: waits (up to
# 30 s) for its "end" line, then echoes the one file it was given.
recorded_file() {
  local i
  for i in $(seq 1 300); do
    grep -qx end "$recorder_log" 2>/dev/null && break
    sleep 0.1
  done
  grep -qx end "$recorder_log" 2>/dev/null || return 1
  [ "$(grep -c '^arg=' "$recorder_log")" -eq 1 ] || return 1
  sed -n 's/^arg=//p' "$recorder_log"
}

# Checks a filled copy ($2, a Windows path) against the Linux program's copy
# ($3) of the same values; $4... are texts that must show on its page.
expect_filled() {
  local what=$1 copy linux=$3
  copy=$(winepath -u "$2" 2>/dev/null)
  shift 3
  if [ ! -f "$copy" ]; then
    fail "$what" "no filled copy at $copy"
    return
  fi
  if qpdf --check "$copy" >/dev/null 2>&1; then pass "$what: qpdf --check"; else
    fail "$what" "qpdf --check fails"; fi
  local text missing=
  text=$(pdftotext -layout "$copy" - 2>/dev/null)
  for word in "$@"; do
    grep -qF -- "$word" <<<"$text" || missing+=" \"$word\""
  done
  if [ -z "$missing" ]; then pass "$what: the values on the page"; else
    fail "$what" "not on the page:$missing"; fi
  pdftoppm -r 50 -png -singlefile "$copy" windows >/dev/null 2>&1
  pdftoppm -r 50 -png -singlefile "$linux" linux >/dev/null 2>&1
  if [ -s windows.png ] && cmp -s windows.png linux.png; then
    pass "$what: renders as the Linux program's copy"
  else
    fail "$what" "renders otherwise than the Linux program's copy"
  fi
  rm -f windows.png linux.png
}

box='box caption=pdfform-view buttons=OK owner=none owner-visible=no'

reset_registry

# --- Filling: the Linux converter writes the XFDF file and its own filled
# copy from the same data file; pdfform-view.exe fills the form anew.
register_recorder
cp "$source/examples/zadost-cp852.txt" forms/zadost.txt
printf '[UTF-8]\r\n"vsechna allfields"\r\n"Jmeno" "Příliš žluťoučký kůň"\r\n"Poznamka" "úpěl ďábelské ódy~«°» 20 °C"\r\n"Souhlas" "Ano"\r\n"Pohlavi" "Z"\r\n"Kraj" "Jihomoravský"\r\n"Jazyky" "čeština"\r\n' \
  >forms/vsechna.txt
for data in zadost vsechna; do
  (cd forms && "$linux_convert" --pdf "../linux-$data.pdf" "$data.txt" >/dev/null 2>&1)
done
run "$bin/pdfform-view.exe" forms/zadost-cp852.XFDF
expect_report "the example: no message" "exit=0
"
copy=$(recorded_file) || fail "the example" "the viewer was not started once"
expect_equal "the example: the copy in the user's folder" "$(hashless <<<"$copy")" \
  'C:\users\root\AppData\Local\pdfform\zadost-cp852-#.pdf'
expect_filled "the example" "$copy" linux-zadost.pdf "Kateřina" "Dvořáková" "Český Krumlov"

run "$bin/pdfform-view.exe" "$win_work\\forms\\vsechna.XFDF"
expect_report "the fixture form: no message" "exit=0
"
copy=$(recorded_file) || fail "the fixture form" "the viewer was not started once"
expect_filled "the fixture form" "$copy" linux-vsechna.pdf "Příliš žluťoučký kůň" "úpěl ďábelské ódy" "«°» 20 °C"

# --- Copies: one XFDF name in two folders gives two copies; a fill that
# fails leaves none, not even the copy of an earlier fill.
mkdir -p first second
for folder in first second; do
  sed 's#href="tiskopis.PDF"#href="../forms/tiskopis.PDF"#' forms/zadost-cp852.XFDF >"$folder/f123.XFDF"
done
run "$bin/pdfform-view.exe" first/f123.XFDF
first_copy=$(recorded_file) || fail "two folders" "the viewer was not started for the first"
run "$bin/pdfform-view.exe" second/f123.XFDF
second_copy=$(recorded_file) || fail "two folders" "the viewer was not started for the second"
if [ -n "$first_copy" ] && [ "$first_copy" != "$second_copy" ] &&
  [ -f "$(winepath -u "$first_copy" 2>/dev/null)" ] && [ -f "$(winepath -u "$second_copy" 2>/dev/null)" ]; then
  pass "two folders: a copy each, both kept"
else
  fail "two folders" "copies $first_copy and $second_copy"
fi
printf 'not a PDF\n' >forms/broken.PDF
sed 's#href="../forms/tiskopis.PDF"#href="../forms/broken.PDF"#' first/f123.XFDF >first/f123.tmp &&
  mv first/f123.tmp first/f123.XFDF
run "$bin/pdfform-view.exe" first/f123.XFDF
if grep -q '^exit=1$' report.txt && [ -n "$first_copy" ] && [ ! -e "$(winepath -u "$first_copy" 2>/dev/null)" ]; then
  pass "a failed fill: no copy left"
else
  fail "a failed fill" "$(tr '\n' ' ' <report.txt); copy $first_copy"
fi

# --- Runs at the same time into a fresh copy folder: each copy is listed.
copies=$(winepath -u 'C:\users\root\AppData\Local\pdfform' 2>/dev/null)
rm -rf "$copies" together
mkdir -p together
for name in a b c d; do
  sed 's#href="tiskopis.PDF"#href="../forms/tiskopis.PDF"#' forms/zadost-cp852.XFDF >"together/$name.XFDF"
done
pids=
for name in a b c d; do
  wine box_runner.exe "report-$name.txt" 90 "$bin/pdfform-view.exe" "together/$name.XFDF" >/dev/null 2>&1 &
  pids+=" $!"
done
wait $pids
unlisted=
for name in a b c d; do
  grep -qx 'exit=0' "report-$name.txt" 2>/dev/null || unlisted+=" $name (not shown: $(tr '\n' ' ' <"report-$name.txt" 2>/dev/null))"
  found=("$copies/$name"-*.pdf)
  [ -f "${found[0]}" ] && tr -d '\r' <"$copies/.pdfform-copies" | grep -qxF "$(basename "${found[0]}")" ||
    unlisted+=" $name"
done
rm -f report-?.txt
if [ -z "$unlisted" ]; then pass "four runs at the same time: every copy listed"; else
  fail "four runs at the same time" "not listed:$unlisted"; fi

# --- The messages.
run "$bin/pdfform-view.exe" chybí.xfdf
expect_report "a missing XFDF file: the message with its path" "$box
text=Soubor předaný jako parametr, nebyl nalezen!\\r\\n\\r\\n$win_work\\chybí.xfdf
exit=1
"
part=$(printf 'složka%.0s' $(seq 1 15))  # 90 letters
mkdir -p "$part/$part/$part"
cp forms/zadost-cp852.XFDF "$part/$part/$part/f.XFDF"
run "$bin/pdfform-view.exe" "$part/$part/$part/f.XFDF"
# The box breaks the path into lines (after its backslashes, or inside a
# name longer than a line) and cuts it in the middle ("…") where it would
# take more than five, so that the box fits the screen: the message, the
# path's beginning and its file name, and no line over 80 letters.
text=$(sed -n 's/^text=//p' report.txt)
path_lines=$(printf '%s' "$text" | sed 's/\\r\\n/\n/g' | tail -n +3)
case $(printf '%s' "$text" | sed 's/\\r\\n//g') in
  "Cesta k souboru je příliš dlouhá!$win_work\\"*…*"\\f.XFDF") shown=yes ;;
  *) shown=no ;;
esac
if [ "$shown" = yes ] && [ "$(head -n 1 report.txt)" = "$box" ] && grep -qx 'exit=1' report.txt &&
   [ "$(printf '%s\n' "$path_lines" | wc -l)" -le 5 ] && ! printf '%s\n' "$path_lines" | grep -q '.\{81\}'; then
  pass "an XFDF path of 260 characters or more: the Czech message, the path in lines cut in the middle"
else
  fail "an XFDF path of 260 characters or more" "$(cat report.txt)"
fi
reg_remove 'HKCR\.pdf'
run "$bin/pdfform-view.exe" forms/zadost-cp852.XFDF
expect_report "no program for PDF files: says so" "$box
text=Prohlížeč PDF nebyl nalezen!\\r\\n\\r\\nC:\\users\\root\\AppData\\Local\\pdfform\\zadost-cp852-#.pdf
exit=1
"

# --- End to end: pdfform.exe names files by the text the data file means.
# A data file names `Výstup\f123` and `Formuláře\daň` (in the work folder:
# the href of a relative name would count from the XFDF file's folder), in
# code page 852 and in UTF-8; pdfform.exe writes the XFDF file at that
# Unicode name, opens it with the program registered for XFDF files (the
# recorder), and its href names the form in UTF-8; pdfform-view.exe then
# fills that form.
register_xfdf_recorder() {
  reg_set_default 'HKCR\.xfdf' 'recorder.xfdf'
  reg_set_default 'HKCR\recorder.xfdf\shell\open\command' "\"$win_work\\recorder.exe\" \"%1\""
}
# The data file $1: the target line $2 (UTF-8 text) in the code page $3
# (CP852 or UTF-8), then the example's values in that code page.
write_named_data() {
  if [ "$3" = UTF-8 ]; then
    { printf '[UTF-8]\r\n"%s"\r\n' "$2"; tail -n +3 "$source/examples/zadost-utf8.txt"; } >"$1"
  else
    { printf '"%s"\r\n' "$2" | iconv -f UTF-8 -t "$3"; tail -n +2 "$source/examples/zadost-cp852.txt"; } >"$1"
  fi
}
# Runs pdfform.exe on the data file $2 and checks the XFDF file it opened
# ($3, relative to the work folder) and its href ($4); then pdfform-view.exe
# fills the form the XFDF file names.
expect_named() {
  local what=$1 data=$2 xfdf=$3 href=$4 copy
  rm -f "$xfdf"
  register_xfdf_recorder
  run "$bin/pdfform.exe" "$data"
  expect_report "$what: pdfform.exe shows no message" "exit=0
"
  expect_equal "$what: the XFDF file at the name meant" "$(recorded_file)" "$win_work\\${xfdf//\//\\}"
  expect_equal "$what: the href in UTF-8" "$(grep -ao '<f href="[^"]*"/>' "$xfdf")" "<f href=\"$href\"/>"
  register_recorder
  run "$bin/pdfform-view.exe" "$xfdf"
  expect_report "$what: pdfform-view.exe shows no message" "exit=0
"
  copy=$(recorded_file) || fail "$what" "the viewer was not started once"
  expect_filled "$what" "$copy" linux-zadost.pdf "Kateřina" "Dvořáková" "Český Krumlov"
}
mkdir -p "Výstup" "Formuláře"
cp forms/tiskopis.PDF "Formuláře/daň.PDF"
for code_page in CP852 UTF-8; do
  write_named_data "named-$code_page.txt" "$win_work\\Výstup\\f123 $win_work\\Formuláře\\daň" "$code_page"
  expect_named "names in $code_page" "named-$code_page.txt" "Výstup/f123.XFDF" "$win_work\\Formuláře\\daň.PDF"
done

# A caller that wrote the system's ANSI bytes (code page 1250) into a code
# page 852 data file: nothing is under the code page 852 reading, so the
# ANSI reading, which names the folder and the form, is used.
write_named_data named-ansi.txt "$win_work\\Výstup\\f124 $win_work\\Formuláře\\daň" CP1250
expect_named "names in the ANSI code page" named-ansi.txt "Výstup/f124.XFDF" "$win_work\\Formuláře\\daň.PDF"

# The whole chain: the shell hands pdfform.exe's XFDF file to pdfform-view.exe.
# The recorder gives .xfdf files up first: --register keeps another program.
reg_remove 'HKCR\.xfdf'
reg_remove 'HKCR\recorder.xfdf'
register_recorder
run "$bin/pdfform-view.exe" --register
merge_user_classes
write_named_data named-chain.txt "$win_work\\Výstup\\přihláška $win_work\\Formuláře\\daň" CP852
run "$bin/pdfform.exe" named-chain.txt
expect_report "end to end: pdfform.exe shows no message" "exit=0
"
copy=$(recorded_file) || fail "end to end" "the viewer was not started once"
expect_equal "end to end: the viewer gets the filled copy" "$(hashless <<<"$copy")" \
  'C:\users\root\AppData\Local\pdfform\přihláška-#.pdf'
expect_filled "end to end" "$copy" linux-zadost.pdf "Kateřina" "Dvořáková" "Český Krumlov"

# A form on another computer: Wine finds the share \\server\tiskopisy at
# dosdevices/unc/server/tiskopisy of its prefix, here the forms folder.
# pdfform-view.exe opens the form by its network path and by both of its
# file: URLs.
register_recorder
unc_link=$WINEPREFIX/dosdevices/unc/server/tiskopisy
mkdir -p "$(dirname "$unc_link")"
ln -sfn "$work/forms" "$unc_link"
for href in '\\server\tiskopisy\tiskopis.PDF' 'file://server/tiskopisy/tiskopis.PDF' \
  'file:////server/tiskopisy/tiskopis.PDF'; do
  sed "s#href=\"tiskopis.PDF\"#href=\"${href//\\/\\\\}\"#" forms/zadost-cp852.XFDF >unc.XFDF
  run "$bin/pdfform-view.exe" unc.XFDF
  expect_report "a form on a share ($href): no message" "exit=0
"
  copy=$(recorded_file) || fail "a form on a share ($href)" "the viewer was not started once"
  expect_filled "a form on a share ($href)" "$copy" linux-zadost.pdf "Kateřina" "Dvořáková"
done
rm -rf "$WINEPREFIX/dosdevices/unc"

# Under a Western code page (1252), which lacks most Czech letters: the XFDF
# file's name reaches the program in UTF-16, and its UTF-8 href names the form.
sed 's#href="tiskopis.PDF"#href="../Formuláře/daň.PDF"#' forms/zadost-cp852.XFDF \
  >"Výstup/žluťoučký.XFDF"
LC_ALL=C.UTF-8 run "$bin/pdfform-view.exe" "Výstup/žluťoučký.XFDF"
expect_report "code page 1252: no message" "exit=0
"
copy=$(recorded_file) || fail "code page 1252" "the viewer was not started once"
expect_equal "code page 1252: the copy of a Czech file name" "$(hashless <<<"$copy")" \
  'C:\users\root\AppData\Local\pdfform\žluťoučký-#.pdf'

finish
