#!/bin/bash
# The Windows installer under Wine, as an administrator's script runs it:
# msiexec /i ... /qn installs the files into Program Files\pdfform and the
# "Apps & features" entry; XFDF_HANDLER=1 makes pdfform-view.exe the
# machine's program for .xfdf files where no other program holds them, and
# then pdfform.exe from the installed folder shows the example through it;
# a newer version replaces an older one, and a rebuild of the same version
# the installed one; msiexec /x ... /qn leaves nothing.
#
# Usage: msi_cases.sh SOURCE_DIR VERSION PDFFORM_EXE CONVERT_EXE VIEW_EXE
#                     BOX_RUNNER_EXE RECORDER_EXE
# Needs wixl and msibuild (msitools), a booted WINEPREFIX, a DISPLAY and the
# cs_CZ.UTF-8 locale.
set -uo pipefail

source=$1 version=$2 pdfform_exe=$3 convert_exe=$4 view_exe=$5 runner_exe=$6 recorder_exe=$7

work=$(mktemp -d)
cd "$work" || exit 1
export LC_ALL=cs_CZ.UTF-8  # code page 1250, as on the users' Windows
source "$(dirname "${BASH_SOURCE[0]}")/cases.sh"

# The installers: this version, and the same files as an older one.
mkdir -p stage
cp "$pdfform_exe" stage/pdfform.exe
cp "$convert_exe" stage/pdfform-convert.exe
cp "$view_exe" stage/pdfform-view.exe
for text in README WINDOWS LICENSE COPYRIGHT; do echo "$text" >"stage/$text.txt"; done
bash "$source/scripts/build-msi.sh" "$work/stage" "$version" new.msi || exit 1
bash "$source/scripts/build-msi.sh" "$work/stage" 0.9.0 old.msi || exit 1
bash "$source/scripts/build-msi.sh" "$work/stage" "$version" again.msi || exit 1
cp "$runner_exe" box_runner.exe
cp "$recorder_exe" recorder.exe
win_work=$(winepath -w "$work")

folder="$WINEPREFIX/drive_c/Program Files/pdfform"
installed="pdfform-convert.exe pdfform-view.exe pdfform.exe COPYRIGHT.txt LICENSE.txt README.txt WINDOWS.txt"
classes='HKLM\Software\Classes'
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

msiexec() { wine msiexec "$@" >/dev/null 2>&1; }
# "Apps & features": the publisher and version of each entry named pdfform.
apps_entries() {
  reg_dump "$uninstall" | awk '
    function flush() { if (name == "pdfform") print name " " version " " publisher }
    /^HKEY_/ { flush(); name = ""; publisher = ""; version = "" }
    sub(/^    DisplayName    REG_SZ    /, "") { name = $0 }
    sub(/^    Publisher    REG_SZ    /, "") { publisher = $0 }
    sub(/^    DisplayVersion    REG_SZ    /, "") { version = $0 }
    END { flush() }'
}
files_installed() { [ -d "$folder" ] && (cd "$folder" && ls | sort | tr '\n' ' ' | sed 's/ $//'); }
xfdf_keys() { reg_dump "$classes\\.xfdf"; reg_dump "$classes\\pdfform.xfdf"; }
reset() {
  msiexec /x new.msi /qn
  msiexec /x again.msi /qn
  msiexec /x old.msi /qn
  for key in "$classes\\.xfdf" "$classes\\pdfform.xfdf" "$classes\\AcroExch.XFDF" \
    "$classes\\.pdf" "$classes\\recorder.pdf"; do
    reg_remove "$key"
  done
}
trap 'reset; rm -rf "$work"' EXIT
reset

open_with="HKEY_LOCAL_MACHINE\\Software\\Classes\\.xfdf\\OpenWithProgids
    pdfform.xfdf    REG_SZ    "
prog_id="HKEY_LOCAL_MACHINE\\Software\\Classes\\pdfform.xfdf
    (Default)    REG_SZ    Data PDF formuláře (XFDF)
HKEY_LOCAL_MACHINE\\Software\\Classes\\pdfform.xfdf\\DefaultIcon
    (Default)    REG_SZ    \"C:\\Program Files\\pdfform\\pdfform-view.exe\",0
HKEY_LOCAL_MACHINE\\Software\\Classes\\pdfform.xfdf\\shell
HKEY_LOCAL_MACHINE\\Software\\Classes\\pdfform.xfdf\\shell\\open
HKEY_LOCAL_MACHINE\\Software\\Classes\\pdfform.xfdf\\shell\\open\\command
    (Default)    REG_SZ    \"C:\\Program Files\\pdfform\\pdfform-view.exe\" \"%1\""

# --- The older version, without the property: "Open with" only.
msiexec /i old.msi /qn
expect_equal "install: the files in Program Files\\pdfform" "$(files_installed)" "$(echo "$installed" | tr ' ' '\n' | sort | tr '\n' ' ' | sed 's/ $//')"
expect_equal "install: the Apps & features entry" "$(apps_entries)" "pdfform 0.9.0 pdfform project"
expect_equal "install without XFDF_HANDLER: only Open with" "$(xfdf_keys)" "$open_with
$prog_id"

# --- The newer version over it, with the property: one entry, the handler.
msiexec /i new.msi /qn XFDF_HANDLER=1
expect_equal "upgrade: one Apps & features entry, the new version" "$(apps_entries)" "pdfform $version pdfform project"
expect_equal "upgrade with XFDF_HANDLER=1, no other handler: pdfform-view.exe opens .xfdf" "$(xfdf_keys)" \
  "HKEY_LOCAL_MACHINE\\Software\\Classes\\.xfdf
    (Default)    REG_SZ    pdfform.xfdf
$open_with
$prog_id"

# The same version, built again (another product code), replaces it too.
msiexec /i again.msi /qn
expect_equal "the same version built again: one Apps & features entry" "$(apps_entries)" \
  "pdfform $version pdfform project"
expect_equal "the same version built again: the handler kept" "$(reg_dump "$classes\\.xfdf" | head -n 2)" \
  "HKEY_LOCAL_MACHINE\\Software\\Classes\\.xfdf
    (Default)    REG_SZ    pdfform.xfdf"

# pdfform.exe from the installed folder: the shell hands its XFDF file to
# pdfform-view.exe, which opens the filled copy in the PDF viewer.
reg_set_default "$classes\\.pdf" recorder.pdf
reg_set_default "$classes\\recorder.pdf\\shell\\open\\command" "\"$win_work\\recorder.exe\" \"%1\""
cp "$source/examples/zadost-cp852.txt" "$source/examples/tiskopis.PDF" .
wine box_runner.exe report.txt 90 "C:\\Program Files\\pdfform\\pdfform.exe" zadost-cp852.txt >/dev/null 2>&1
expect_equal "the installed pdfform.exe: no message" "$(cat report.txt)" "exit=0"
for _ in $(seq 1 300); do grep -qx end recorder.log 2>/dev/null && break; sleep 0.1; done
# The copy's name ends in a hash of the XFDF file's path.
recorded=$(tr -d '\r' <recorder.log 2>/dev/null)
expect_equal "the installed pdfform.exe: the viewer gets the filled copy" \
  "$(sed -E 's/-[0-9a-f]{8}\.pdf$/-#.pdf/' <<<"$recorded")" \
  'arg=C:\users\root\AppData\Local\pdfform\zadost-cp852-#.pdf
end'
copy=$(winepath -u "$(sed -n 's/^arg=//p' <<<"$recorded")" 2>/dev/null)
if pdftotext "$copy" - 2>/dev/null | grep -q "Dvořáková"; then pass "the installed pdfform.exe: the form filled in"; else
  fail "the installed pdfform.exe" "the filled copy does not show the values"; fi

# --- Uninstalling leaves none of the files or keys.
msiexec /x again.msi /qn
expect_equal "uninstall: no files" "$(files_installed)" ""
expect_equal "uninstall: no Program Files\\pdfform" "$([ -e "$folder" ] && echo there)" ""
expect_equal "uninstall: no keys" "$(xfdf_keys)" ""
expect_equal "uninstall: no Apps & features entry" "$(apps_entries)" ""

# --- A machine-wide handler of another program stays, with XFDF_HANDLER=1
# too; pdfform-view.exe is only in "Open with", and goes from there again.
reg_set_default "$classes\\.xfdf" AcroExch.XFDF
msiexec /i new.msi /qn XFDF_HANDLER=1
expect_equal "another program's handler: kept" "$(reg_dump "$classes\\.xfdf")" \
  "HKEY_LOCAL_MACHINE\\Software\\Classes\\.xfdf
    (Default)    REG_SZ    AcroExch.XFDF
$open_with"
msiexec /x new.msi /qn
expect_equal "another program's handler: still there after uninstall, alone" "$(xfdf_keys)" \
  "HKEY_LOCAL_MACHINE\\Software\\Classes\\.xfdf
    (Default)    REG_SZ    AcroExch.XFDF"

finish
