#!/bin/bash
# pdfform-view.exe --register and --unregister under Wine, as a user and an
# administrator's script run them: the status, the message box (none with
# --quiet) and every key written or kept, with nothing chosen yet, with the
# user's choice (a ProgID of the user's classes, Explorer's UserChoice) and
# with the machine's (a ProgID of HKLM's classes), for the user and for all
# users.
#
# Usage: registration_cases.sh VIEW_EXE BOX_RUNNER_EXE
# Needs a booted WINEPREFIX, a DISPLAY and the cs_CZ.UTF-8 locale.
set -uo pipefail

view_exe=$1 runner_exe=$2

work=$(mktemp -d)
# The program in a folder whose name has a space, as under Program Files.
bin="$work/Program Files/pdfform"
mkdir -p "$bin"
cp "$view_exe" "$bin/pdfform-view.exe"
cp "$runner_exe" "$work/box_runner.exe"
cd "$work" || exit 1

export LC_ALL=cs_CZ.UTF-8  # code page 1250, as on the users' Windows
win_work=$(winepath -w "$work")
win_view="$win_work\\Program Files\\pdfform\\pdfform-view.exe"
source "$(dirname "${BASH_SOURCE[0]}")/cases.sh"

classes='HKCU\Software\Classes'
machine='HKLM\Software\Classes'
reset_registry() {
  for key in "$classes\\.xfdf" "$classes\\pdfform.xfdf" "$machine\\.xfdf" "$machine\\pdfform.xfdf" \
    "$machine\\AcroExch.XFDF" 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\FileExts\.xfdf'; do
    reg_remove "$key"
  done
}
trap 'reset_registry; rm -rf "$work"' EXIT

# Runs the program under the box runner, which answers its message box.
run() {
  rm -f report.txt
  wine box_runner.exe report.txt 90 "$@" >/dev/null 2>&1
}

expect_report() {
  if printf '%s' "$2" | cmp -s - report.txt; then
    pass "$1"
  else
    fail "$1" "report differs"
    diff <(printf '%s' "$2") report.txt | sed 's/^/    /'
  fi
}

msg_registered=$'Soubory XFDF nyní otevírá pdfform-view.\\r\\n\\r\\n'
msg_kept=$'Soubory XFDF již otevírá jiný program, registrace se nemění!\\r\\n\\r\\n'
msg_unregistered=$'Registrace pdfform-view pro soubory XFDF je odstraněna.\\r\\n\\r\\n'
msg_registered_all=$'Soubory XFDF nyní otevírá pdfform-view pro všechny uživatele.\\r\\n\\r\\n'
msg_unregistered_all=$'Registrace pdfform-view pro soubory XFDF je odstraněna pro všechny uživatele.\\r\\n\\r\\n'
tab=$'\t'
msg_usage="pdfform-view zobrazí PDF sestavu vyplněnou hodnotami ze souboru XFDF.\r\n\r\npdfform-view.exe SOUBOR.xfdf\r\npdfform-view.exe --register${tab}(otevírat soubory XFDF tímto programem)\r\npdfform-view.exe --unregister${tab}(registraci odstranit, smazat vyplněné sestavy)\r\n\r\n--all-users${tab}(pro všechny uživatele počítače, jen správce)\r\n--purge${tab}(s --unregister: smazat i vyplněné sestavy, které nejsou v seznamu)\r\n--quiet${tab}(bez zpráv, jen návratový kód: 0 hotovo, 3 ponechán jiný program, 1 chyba, 2 chybné parametry)"
box='box caption=pdfform-view buttons=OK owner=none owner-visible=no'

reset_registry

# --- Registration.
run "$bin/pdfform-view.exe" --register
expect_report "--register: says so" "$box
text=$msg_registered$win_view
exit=0
"
expect_equal "--register: the keys" "$(reg_dump "$classes\\.xfdf"; reg_dump "$classes\\pdfform.xfdf")" \
"HKEY_CURRENT_USER\\Software\\Classes\\.xfdf
    (Default)    REG_SZ    pdfform.xfdf
HKEY_CURRENT_USER\\Software\\Classes\\pdfform.xfdf
    (Default)    REG_SZ    Data PDF formuláře (XFDF)
HKEY_CURRENT_USER\\Software\\Classes\\pdfform.xfdf\\DefaultIcon
    (Default)    REG_SZ    \"$win_view\",0
HKEY_CURRENT_USER\\Software\\Classes\\pdfform.xfdf\\shell
HKEY_CURRENT_USER\\Software\\Classes\\pdfform.xfdf\\shell\\open
HKEY_CURRENT_USER\\Software\\Classes\\pdfform.xfdf\\shell\\open\\command
    (Default)    REG_SZ    \"$win_view\" \"%1\""

# Moved: registering again names the program where it is now.
mkdir -p moved
cp "$bin/pdfform-view.exe" moved/
run moved/pdfform-view.exe --register
expect_equal "--register again: the command follows the program" \
  "$(reg_dump "$classes\\pdfform.xfdf\\shell\\open\\command" | tail -n 1)" \
  "    (Default)    REG_SZ    \"$win_work\\moved\\pdfform-view.exe\" \"%1\""

# A registration whose program is gone (uninstalled, moved away) is
# removed by the next start of any pdfform-view.exe.
rm moved/pdfform-view.exe
run "$bin/pdfform-view.exe" --version
expect_equal "a registration of a program that is gone: removed at the next start" \
  "$(reg_dump "$classes\\.xfdf"; reg_dump "$classes\\pdfform.xfdf")" ""
run "$bin/pdfform-view.exe" --register --quiet
run "$bin/pdfform-view.exe" --version
expect_equal "a registration of a program that is there: kept" \
  "$(reg_dump "$classes\\pdfform.xfdf\\shell\\open\\command" | tail -n 1)" \
  "    (Default)    REG_SZ    \"$win_view\" \"%1\""

run "$bin/pdfform-view.exe" --unregister
expect_report "--unregister: says so" "$box
text=$msg_unregistered$win_view
exit=0
"
expect_equal "--unregister: nothing left" "$(reg_dump "$classes\\.xfdf"; reg_dump "$classes\\pdfform.xfdf")" ""

# --unregister removes the user's copies: the listed ones and the list;
# --purge also those of the copies' naming that the list lost, and then the
# folder, once nothing else is in it. Other files stay.
copies=$(winepath -u 'C:\users\root\AppData\Local\pdfform' 2>/dev/null)
fill_copies() {
  mkdir -p "$copies"
  printf 'a-0123abcd.pdf\n' >"$copies/.pdfform-copies"
  printf '%%PDF-1.7\n' >"$copies/a-0123abcd.pdf"
  printf '%%PDF-1.7\n' >"$copies/lost-0123abcd.pdf"
}
# What is in the folder but the list's lock file, which stays with it.
left_in() { ls -A "$1" | grep -vx '\.pdfform-copies\.lock' | tr '\n' ' '; }
rm -rf "$copies"
fill_copies
printf 'mine\n' >"$copies/notes.txt"
run "$bin/pdfform-view.exe" --unregister --quiet
expect_equal "--unregister: the listed copies go" "$(grep -c '^exit=0$' report.txt) $(left_in "$copies")" \
  "1 lost-0123abcd.pdf notes.txt "
run "$bin/pdfform-view.exe" --unregister --purge --quiet
expect_equal "--unregister --purge: every copy goes" "$(grep -c '^exit=0$' report.txt) $(left_in "$copies")" \
  "1 notes.txt "
rm "$copies/notes.txt"
fill_copies
run "$bin/pdfform-view.exe" /purge /quiet --unregister
expect_equal "/purge /quiet --unregister: the emptied folder goes" \
  "$(grep -c '^exit=0$' report.txt) $([ -e "$copies" ] && echo kept || echo gone)" "1 gone"
run "$bin/pdfform-view.exe" --purge --quiet
expect_report "--purge alone: a wrong command line" "exit=2
"

# The user's own choices stay, and nothing is written beside them: status 3.
reg_set_default "$classes\\.xfdf" 'AcroExch.XFDF'
run "$bin/pdfform-view.exe" --register
expect_report "another program for .xfdf: kept" "$box
text=${msg_kept}AcroExch.XFDF
exit=3
"
run "$bin/pdfform-view.exe" --unregister
expect_equal "another program for .xfdf: kept by --register and --unregister" \
  "$(reg_dump "$classes\\.xfdf"; reg_dump "$classes\\pdfform.xfdf")" \
  "HKEY_CURRENT_USER\\Software\\Classes\\.xfdf
    (Default)    REG_SZ    AcroExch.XFDF"
reg_remove "$classes\\.xfdf"

choice='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\FileExts\.xfdf\UserChoice'
reg_set_value "$choice" ProgId 'Applications\SumatraPDF.exe'
run "$bin/pdfform-view.exe" --register
expect_report "the user's choice in Explorer: kept" "$box
text=${msg_kept}Applications\\SumatraPDF.exe
exit=3
"
expect_equal "the user's choice in Explorer: nothing written" \
  "$(reg_dump "$classes\\.xfdf"; reg_dump "$classes\\pdfform.xfdf")" ""
# It is that user's alone: the machine's registration goes ahead.
run "$bin/pdfform-view.exe" --register --all-users --quiet
expect_report "the user's choice in Explorer: --all-users registers for the machine" "exit=0
"
run "$bin/pdfform-view.exe" --unregister --all-users --quiet
reg_remove 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\FileExts\.xfdf'

# The machine's handler (a machine-wide Acrobat) stays, for the user and for
# all users; the message names it by its type's name.
reg_set_default "$machine\\.xfdf" 'AcroExch.XFDF'
reg_set_default "$machine\\AcroExch.XFDF" 'Adobe Acrobat XFDF Document'
for scope in "" --all-users; do
  run "$bin/pdfform-view.exe" --register $scope
  expect_report "the machine's handler: kept by --register ${scope:-(the user)}" "$box
text=${msg_kept}Adobe Acrobat XFDF Document (AcroExch.XFDF)
exit=3
"
done
expect_equal "the machine's handler: nothing written" \
  "$(reg_dump "$classes\\.xfdf"; reg_dump "$classes\\pdfform.xfdf"; reg_dump "$machine\\.xfdf"; reg_dump "$machine\\pdfform.xfdf")" \
  "HKEY_LOCAL_MACHINE\\Software\\Classes\\.xfdf
    (Default)    REG_SZ    AcroExch.XFDF"
reg_remove "$machine\\.xfdf"
reg_remove "$machine\\AcroExch.XFDF"

# --quiet: no box, only the status; --all-users: the machine's classes.
run "$bin/pdfform-view.exe" --register --quiet
expect_report "--register --quiet: only the status" "exit=0
"
run "$bin/pdfform-view.exe" /quiet --unregister
expect_report "--unregister /quiet: only the status" "exit=0
"
expect_equal "--unregister /quiet: nothing left" "$(reg_dump "$classes\\.xfdf"; reg_dump "$classes\\pdfform.xfdf")" ""
run "$bin/pdfform-view.exe" --register --all-users
expect_report "--register --all-users: says so" "$box
text=${msg_registered_all}$win_view
exit=0
"
expect_equal "--register --all-users: the machine's keys, none of the user's" \
  "$(reg_dump "$classes\\.xfdf"; reg_dump "$machine\\.xfdf"; reg_dump "$machine\\pdfform.xfdf\\shell\\open\\command")" \
"HKEY_LOCAL_MACHINE\\Software\\Classes\\.xfdf
    (Default)    REG_SZ    pdfform.xfdf
HKEY_LOCAL_MACHINE\\Software\\Classes\\pdfform.xfdf\\shell\\open\\command
    (Default)    REG_SZ    \"$win_view\" \"%1\""
# Ours on the machine is no one else's choice: the user may register too.
run "$bin/pdfform-view.exe" --register --quiet
expect_report "the machine's handler is ours: --register goes ahead" "exit=0
"
run "$bin/pdfform-view.exe" --unregister --quiet
run "$bin/pdfform-view.exe" --unregister /all-users
expect_report "--unregister --all-users: says so" "$box
text=${msg_unregistered_all}$win_view
exit=0
"
expect_equal "--unregister --all-users: nothing left" \
  "$(reg_dump "$machine\\.xfdf"; reg_dump "$machine\\pdfform.xfdf"; reg_dump "$classes\\.xfdf")" ""

# Usage errors: status 2, the usage box unless --quiet.
run "$bin/pdfform-view.exe" --register --bogus
expect_report "--register with an unknown option: the usage" "$box
text=$msg_usage
exit=2
"
for arguments in "--register --bogus --quiet" "--register --unregister /quiet" "--quiet"; do
  # shellcheck disable=SC2086
  run "$bin/pdfform-view.exe" $arguments
  expect_report "$arguments: status 2, no box" "exit=2
"
done

# An .xfdf key with other entries loses only the default value.
reg_set_value "$classes\\.xfdf\\OpenWithProgids" 'Other.xfdf' ''
run "$bin/pdfform-view.exe" --register
run "$bin/pdfform-view.exe" --unregister
expect_equal "--unregister: the other entries of .xfdf stay" "$(reg_dump "$classes\\.xfdf")" \
  "HKEY_CURRENT_USER\\Software\\Classes\\.xfdf\\OpenWithProgids
    Other.xfdf    REG_SZ    "

finish
