#!/bin/bash
# pdfform.exe under Wine, end to end: the Czech messages, the shell's open,
# the registry fallback to Acrobat's open command, and the XFDF bytes
# against those of pdfform-convert on Linux.
#
# Usage: gui_cases.sh PDFFORM_EXE BOX_RUNNER_EXE RECORDER_EXE LINUX_CONVERT EXAMPLE_DATA
#   EXAMPLE_DATA: a data file whose body (after its one target line) is used.
# Needs a booted WINEPREFIX and a DISPLAY (a message box needs a display).
# The cases run with a Czech locale, so Wine's ANSI code page is 1250, as
# on the users' Windows.
set -uo pipefail

pdfform_exe=$1 runner_exe=$2 recorder_exe=$3 linux_convert=$4 example=$5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/forms"
cp "$pdfform_exe" "$work/bin/pdfform.exe"
cp "$runner_exe" "$work/bin/box_runner.exe"
cp "$recorder_exe" "$work/bin/recorder.exe"
touch "$work/forms/tiskopis.PDF"
cd "$work" || exit 1

win_work=$(winepath -w "$work")
recorder_log=$work/bin/recorder.log
source "$(dirname "${BASH_SOURCE[0]}")/cases.sh"

# The handlers of the cases: an XFDF handler, and a PDF class whose display
# name is $1; both start the recorder, marked "shell" or "fallback".
register_xfdf_handler() {
  reg_set_default 'HKCR\.xfdf' 'pdfformtest.xfdf'
  reg_set_default 'HKCR\pdfformtest.xfdf\shell\open\command' "\"$win_work\\bin\\recorder.exe\" shell \"%1\""
}
register_pdf_class() {
  reg_set_default 'HKCR\.pdf' 'pdfformtest.pdf'
  reg_set_default 'HKCR\pdfformtest.pdf' "$1"
  reg_set_default 'HKCR\pdfformtest.pdf\shell\open\command' "\"$win_work\\bin\\recorder.exe\" fallback \"%1\""
}
remove_handlers() {
  reg_remove 'HKCR\.xfdf'
  reg_remove 'HKCR\pdfformtest.xfdf'
  reg_remove 'HKCR\.pdf'
  reg_remove 'HKCR\pdfformtest.pdf'
}

# A data file named $1 with the target line "$2 $3" (bytes as given) and
# the example's body.
write_data_file() {
  { printf '"%s %s"\r\n' "$2" "$3"; tail -n +2 "$example"; } >"$1"
}

# Runs pdfform.exe with the arguments under the box runner, in the locale
# $locale (Czech when unset).
run_pdfform() {
  rm -f report.txt "$recorder_log"
  LC_ALL=${locale:-cs_CZ.UTF-8} wine bin/box_runner.exe report.txt 60 bin/pdfform.exe "$@" \
    >/dev/null 2>&1
}

# Compares the runner's report with the expected one ($2, with real CR/LF
# written as \r and \n as the runner writes them).
expect_report() {
  if printf '%s' "$2" | cmp -s - report.txt; then
    pass "$1"
  else
    fail "$1" "report differs"
    diff <(printf '%s' "$2") report.txt | sed 's/^/    /'
  fi
}

expect_recorded() {
  if [ -z "$2" ] && [ ! -e "$recorder_log" ]; then
    pass "$1"
  elif [ -n "$2" ] && printf '%s' "$2" | cmp -s - "$recorder_log" 2>/dev/null; then
    pass "$1"
  else
    fail "$1" "the viewer stand-in was started otherwise than expected"
    diff <(printf '%s' "$2") "$recorder_log" 2>&1 | sed 's/^/    /'
  fi
}

expect_no_file() {
  if [ -e "$2" ]; then fail "$1" "$2 was written"; else pass "$1"; fi
}

# The XFDF file $2 holds exactly what pdfform-convert writes on Linux for
# the data file $3.
expect_same_xfdf() {
  "$linux_convert" -o linux.xfdf "$3" 2>/dev/null
  if [ -f "$2" ] && cmp -s linux.xfdf "$2"; then
    pass "$1"
  else
    fail "$1" "$2 differs from the Linux conversion"
  fi
}

msg146=$'Soubor předaný jako parametr, nebyl nalezen!\\r\\n\\r\\n'
msg147=$'Soubor s PDF sestavou nebyl nalezen!\\r\\n\\r\\n'
msg148='Acrobat nebyl nalezen!'
box_at_start='box caption=pdfform buttons=OK owner=PDF tiskopisy owner-visible=no'
box_at_launch='box caption=pdfform buttons=OK owner=PDF tiskopisy owner-visible=yes'

remove_handlers
register_pdf_class 'Adobe Acrobat Document'

# --- The checks of the start-up: a box before the window, nothing written.
run_pdfform
expect_report "no argument: message 146 alone" "$box_at_start
text=$msg146
exit=0
"

run_pdfform /x -y chybi.txt druhy.txt
expect_report "options skipped, missing data file: message 146 with its path" "$box_at_start
text=${msg146}chybi.txt
exit=0
"
expect_recorded "missing data file: no viewer started" ""

run_pdfform forms
expect_report "a folder as data file: message 146" "$box_at_start
text=${msg146}forms
exit=0
"

# The Czech text is right also where the ANSI code page lacks its letters.
locale=en_US.UTF-8 run_pdfform chybi.txt
expect_report "Western code page: message 146 still in Czech" "$box_at_start
text=${msg146}chybi.txt
exit=0
"

# A relative PDF path with Czech letters (in the data file's code page, 852)
# stays relative and is shown as the user reads it.
write_data_file missing-form.txt 'out\f124' $'formul\xa0\xfde\\chyb\xa1'
mkdir -p out
run_pdfform missing-form.txt
expect_report "missing PDF form: message 147 with the relative path" "$box_at_start
text=${msg147}formuláře\\chybí.PDF
exit=0
"
expect_no_file "missing PDF form: no XFDF file" out/f124.XFDF
expect_recorded "missing PDF form: no viewer started" ""

# --- The viewer launch. The data file names the files by absolute paths.
write_data_file form.txt "$win_work\\out\\f123" "$win_work\\forms\\tiskopis"
xfdf_win="$win_work\\out\\f123.XFDF"

register_xfdf_handler
run_pdfform form.txt
expect_report "shell's open: no message" "exit=0
"
expect_recorded "shell's open: the XFDF handler gets the file, no fallback" "arg=shell
arg=$xfdf_win
end
"
expect_same_xfdf "shell's open: XFDF bytes as on Linux" out/f123.XFDF form.txt

reg_remove 'HKCR\.xfdf'
rm -f out/f123.XFDF
run_pdfform form.txt
expect_report "fallback: no message" "exit=0
"
expect_recorded "fallback: Acrobat's open command gets the file" "arg=fallback
arg=$xfdf_win
end
"
expect_same_xfdf "fallback: XFDF bytes as on Linux" out/f123.XFDF form.txt

register_pdf_class 'Dokument aplikace Adobe Acrobat'
run_pdfform form.txt
expect_recorded "fallback: the name found after other words" "arg=fallback
arg=$xfdf_win
end
"

register_pdf_class 'Adobe ACROBAT Document'
rm -f out/f123.XFDF
run_pdfform form.txt
expect_report "other capitalization: message 148 over the shown window" "$box_at_launch
text=$msg148
exit=0
"
expect_recorded "other capitalization: no viewer started" ""
expect_same_xfdf "other capitalization: the XFDF file is written all the same" out/f123.XFDF form.txt

reg_remove 'HKCR\.pdf'
run_pdfform form.txt
expect_report "no .pdf key: message 148" "$box_at_launch
text=$msg148
exit=0
"

# --- A double quote in the XFDF path: no Windows file has such a name (the
# save fails with the framework's message), and the command is not run.
register_pdf_class 'Adobe Acrobat Document'
write_data_file quote.txt "$win_work\\out\\a\"b" "$win_work\\forms\\tiskopis"
run_pdfform quote.txt
if grep -q '^box caption=pdfform buttons=OK' report.txt && grep -qx 'exit=0' report.txt; then
  pass "double quote in the path: the save failure is shown"
else
  fail "double quote in the path: the save failure is shown" "$(cat report.txt)"
fi
expect_recorded "double quote in the path: nothing started" ""

remove_handlers
finish
