#!/bin/bash
# The Windows installer under Wine, as an administrator's script runs it:
# msiexec /i ... /qn installs the files into Program Files\pdfform and the
# "Apps & features" entry, and makes pdfform-view.exe the machine's program
# for .xfdf files where no other program holds them, so that pdfform.exe
# from the installed folder shows the example through it; XFDF_HANDLER=0
# leaves it in "Open with" only; a newer version replaces an older one in
# its folder (INSTALLFOLDER, also of a version that did not keep it) with
# its XFDF_HANDLER, and a rebuild of the
# same version the installed one; msiexec /x ... /qn leaves nothing, not
# even the per-user registration of the user who uninstalls.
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
# The texts the packages ship, as packaging/windows-texts.list names them.
mapfile -t texts < <(awk '!/^#/ && NF { print $1 }' "$source/packaging/windows-texts.list")
for text in "${texts[@]}"; do echo "$text" >"stage/$text"; done
bash "$source/scripts/build-msi.sh" "$work/stage" "$version" new.msi || exit 1
bash "$source/scripts/build-msi.sh" "$work/stage" 0.9.0 old.msi || exit 1
bash "$source/scripts/build-msi.sh" "$work/stage" "$version" again.msi || exit 1
# An older version as those before this one were: it keeps no settings.
bash "$source/scripts/build-msi.sh" "$work/stage" 0.9.0 legacy.msi || exit 1
for query in "DELETE FROM Registry WHERE Component_ = 'Settings'" \
  "DELETE FROM FeatureComponents WHERE Component_ = 'Settings'" "DELETE FROM Component WHERE Component = 'Settings'"; do
  msibuild legacy.msi -q "$query" || exit 1
done
cp "$runner_exe" box_runner.exe
cp "$recorder_exe" recorder.exe
win_work=$(winepath -w "$work")

folder="$WINEPREFIX/drive_c/Program Files/pdfform"
elsewhere="$WINEPREFIX/drive_c/Aplikace/pdfform"
installed=$(printf '%s\n' pdfform-convert.exe pdfform-view.exe pdfform.exe "${texts[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
classes='HKLM\Software\Classes'
user_classes='HKCU\Software\Classes'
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
# One value of the entry named pdfform.
apps_value() {
  reg_dump "$uninstall" | awk -v value="$1" '
    /^HKEY_/ { if (name == "pdfform") exit; name = ""; data = "" }
    sub(/^    DisplayName    REG_SZ    /, "") { name = $0 }
    index($0, "    " value "    REG_SZ    ") == 1 { data = substr($0, length(value) + 19) }
    END { if (name == "pdfform") print data }'
}
files_in() { [ -d "$1" ] && (cd "$1" && ls | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'); }
files_installed() { files_in "$folder"; }
xfdf_keys() { reg_dump "$classes\\.xfdf"; reg_dump "$classes\\pdfform.xfdf"; }
user_keys() { reg_dump "$user_classes\\.xfdf"; reg_dump "$user_classes\\pdfform.xfdf"; }
reset() {
  msiexec /x new.msi /qn
  msiexec /x again.msi /qn
  msiexec /x old.msi /qn
  msiexec /x legacy.msi /qn
  for key in "$classes\\.xfdf" "$classes\\pdfform.xfdf" "$classes\\AcroExch.XFDF" \
    "$classes\\.pdf" "$classes\\recorder.pdf" "$user_classes\\.xfdf" "$user_classes\\pdfform.xfdf"; do
    reg_remove "$key"
  done
}
trap 'reset; rm -rf "$work"' EXIT
reset

open_with="HKEY_LOCAL_MACHINE\\Software\\Classes\\.xfdf\\OpenWithProgids
    pdfform.xfdf    REG_SZ    "
# The ProgID's keys, with the program in folder $1.
prog_id() {
  echo "HKEY_LOCAL_MACHINE\\Software\\Classes\\pdfform.xfdf
    (Default)    REG_SZ    Data PDF formuláře (XFDF)
HKEY_LOCAL_MACHINE\\Software\\Classes\\pdfform.xfdf\\DefaultIcon
    (Default)    REG_SZ    \"$1\\pdfform-view.exe\",0
HKEY_LOCAL_MACHINE\\Software\\Classes\\pdfform.xfdf\\shell
HKEY_LOCAL_MACHINE\\Software\\Classes\\pdfform.xfdf\\shell\\open
HKEY_LOCAL_MACHINE\\Software\\Classes\\pdfform.xfdf\\shell\\open\\command
    (Default)    REG_SZ    \"$1\\pdfform-view.exe\" \"%1\""
}
handler="HKEY_LOCAL_MACHINE\\Software\\Classes\\.xfdf
    (Default)    REG_SZ    pdfform.xfdf"

program_files='C:\Program Files\pdfform'
aplikace='C:\Aplikace\pdfform'

# --- A first installation with nothing given, on a machine where no program
# opens .xfdf files: pdfform-view.exe does.
msiexec /i new.msi /qn
expect_equal "install: the files in Program Files\\pdfform" "$(files_installed)" "$installed"
expect_equal "install: the Apps & features entry" "$(apps_entries)" "pdfform $version pdfform project"
expect_equal "install: the entry's folder, links and Czech comment" \
  "$(for name in InstallLocation HelpLink URLInfoAbout Comments; do echo "$name=$(apps_value $name)"; done)" \
  "InstallLocation=$program_files\\
HelpLink=$program_files\\WINDOWS.txt
URLInfoAbout=$program_files\\README.txt
Comments=Zobrazí vyplněné PDF tiskopisy z datového souboru"
expect_equal "install with nothing given, no other handler: pdfform-view.exe opens .xfdf" "$(xfdf_keys)" \
  "$handler
$open_with
$(prog_id "$program_files")"

# pdfform.exe from the installed folder: the shell hands its XFDF file to
# pdfform-view.exe, which opens the filled copy in the PDF viewer.
reg_set_default "$classes\\.pdf" recorder.pdf
reg_set_default "$classes\\recorder.pdf\\shell\\open\\command" "\"$win_work\\recorder.exe\" \"%1\""
cp "$source/examples/zadost-cp852.txt" "$source/examples/tiskopis.PDF" .
wine box_runner.exe report.txt 90 "$program_files\\pdfform.exe" zadost-cp852.txt >/dev/null 2>&1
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

# --- The user registers pdfform-view.exe for themselves too; uninstalling
# takes that registration away with the machine's.
wine "$folder/pdfform-view.exe" --register --quiet >/dev/null 2>&1
expect_equal "--register as the user: the user's .xfdf" "$(reg_dump "$user_classes\\.xfdf")" \
  "HKEY_CURRENT_USER\\Software\\Classes\\.xfdf
    (Default)    REG_SZ    pdfform.xfdf"
msiexec /x new.msi /qn
expect_equal "uninstall after --register: no key of ours, the machine's or the user's" "$(xfdf_keys; user_keys)" ""
expect_equal "uninstall: no settings kept" "$(reg_dump 'HKLM\Software\pdfform')" ""
expect_equal "uninstall: no Program Files\\pdfform" "$([ -e "$folder" ] && echo there)" ""
expect_equal "uninstall: no Apps & features entry" "$(apps_entries)" ""
expect_equal "uninstall: the user's copy removed" "$([ -e "$copy" ] && echo there)" ""

# --- XFDF_HANDLER=0 and a folder of one's own: only "Open with", there.
msiexec /i old.msi /qn XFDF_HANDLER=0 "INSTALLFOLDER=$aplikace"
expect_equal "INSTALLFOLDER: the files there" "$(files_in "$elsewhere")" "$installed"
expect_equal "INSTALLFOLDER: none in Program Files" "$(files_installed)" ""
expect_equal "INSTALLFOLDER: the entry's folder" "$(apps_value InstallLocation)" "$aplikace\\"
expect_equal "XFDF_HANDLER=0, no other handler: only Open with" "$(xfdf_keys)" "$open_with
$(prog_id "$aplikace")"

# --- The newer version over it, nothing given: the same folder, and still
# only "Open with".
msiexec /i new.msi /qn
expect_equal "upgrade: one Apps & features entry, the new version" "$(apps_entries)" "pdfform $version pdfform project"
expect_equal "upgrade: the files in the earlier folder" "$(files_in "$elsewhere")" "$installed"
expect_equal "upgrade: none in Program Files" "$(files_installed)" ""
expect_equal "upgrade: XFDF_HANDLER=0 kept, the command in the earlier folder" "$(xfdf_keys)" "$open_with
$(prog_id "$aplikace")"

# The same version, built again (another product code), replaces it too;
# XFDF_HANDLER=1 given now makes pdfform-view.exe the handler.
msiexec /i again.msi /qn XFDF_HANDLER=1
expect_equal "the same version built again: one Apps & features entry" "$(apps_entries)" \
  "pdfform $version pdfform project"
expect_equal "the same version built again with XFDF_HANDLER=1: the handler, in the earlier folder" \
  "$(xfdf_keys)" "$handler
$open_with
$(prog_id "$aplikace")"
msiexec /x again.msi /qn
expect_equal "uninstall: no files in the folder of one's own" "$([ -e "$elsewhere" ] && echo there)" ""
expect_equal "uninstall: no keys" "$(xfdf_keys)" ""

# --- An upgrade of a version that kept no settings finds its folder by
# its programs.
msiexec /i legacy.msi /qn "INSTALLFOLDER=$aplikace"
msiexec /i new.msi /qn
expect_equal "upgrade of a version without settings: the files in its folder" "$(files_in "$elsewhere")" "$installed"
expect_equal "upgrade of a version without settings: none in Program Files" "$(files_installed)" ""
msiexec /x new.msi /qn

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
