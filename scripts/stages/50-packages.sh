#!/bin/bash
# The packages: builds the Debian package and the Windows zip
# (scripts/package.sh), checks the package with lintian, installs it on
# this machine as a user would, tries what it installed, removes it again
# and checks that nothing is left; then checks the zip's files and the
# version information of its programs, the MSI's tables (msiinfo), and the
# signatures of both, made with a certificate of the stage's own.
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
out=$top/build-packages
# A code-signing certificate of our own, for this run only.
signing=$out/test-signing
rm -rf "$signing"
mkdir -p "$signing"
bash scripts/install-deps.sh package
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=pdfform test signing" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$signing/key.pem" -out "$signing/cert.pem" 2>/dev/null
PDFFORM_SIGN_CERT=$signing/cert.pem PDFFORM_SIGN_KEY=$signing/key.pem bash scripts/package.sh "$out"

deb=$(ls "$out"/pdfform_*_amd64.deb)
zip=$(ls "$out"/pdfform-*-win64.zip)
msi=$(ls "$out"/pdfform-*-x64.msi)
version=$(basename "$deb" | sed 's/^pdfform_\(.*\)_amd64\.deb$/\1/')
failed=0
pass() { echo "PASS $1"; }
fail() { echo "FAIL $1"; failed=$((failed + 1)); }
check() {  # DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

echo "-- lintian"
# Informational tags too: the hardening tags (no fortified functions, no
# bindnow) are informational.
check "lintian reports nothing, informational tags included" \
  lintian --display-info --fail-on error,warning,info "$deb"

# A clean state: a package left from an earlier run goes first.
export DEBIAN_FRONTEND=noninteractive
if dpkg-query -W -f='${Status}' pdfform 2>/dev/null | grep -q "ok installed"; then
  apt-get purge -y -qq pdfform >/dev/null
fi
home=$(mktemp -d)
trap 'rm -rf "$home"; dpkg-query -W pdfform >/dev/null 2>&1 && apt-get purge -y -qq pdfform >/dev/null' EXIT
# A user of their own, with no choices made yet.
as_user() { env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" XDG_DATA_DIRS=/usr/local/share:/usr/share "$@"; }
signed() { osslsigncode verify -CAfile "$signing/cert.pem" -in "$1" >/dev/null 2>&1; }
xfdf_handler() { as_user gio mime application/vnd.adobe.xfdf 2>/dev/null | head -n 1; }
xfdf_type() { as_user gio info "$top/tests/data/czech_cp852.xfdf" 2>/dev/null | grep 'content-type'; }

echo "-- installing $(basename "$deb")"
apt-get install -y -qq "$deb" >/dev/null
mapfile -t files < <(dpkg -L pdfform | while read -r f; do [ -f "$f" ] && echo "$f"; done)

example=/usr/share/doc/pdfform/examples/zadost-utf8.txt
converted=$(cd "$home" && /usr/bin/pdfform-convert -o - "$example" | md5sum)
expected=$(cd "$home" && "$top/build/cli/pdfform-convert" -o - "$example" 2>/dev/null | md5sum || true)
if [ ! -x "$top/build/cli/pdfform-convert" ]; then
  expected=$(cd "$home" && "$top/build-deb/cli/pdfform-convert" -o - "$example" | md5sum)
fi
check "the installed pdfform-convert converts the example" test "$converted" == "$expected"
# --pdf runs the fill worker the package installs under /usr/libexec.
check "the installed pdfform-convert --pdf fills the example's form" \
  bash -c "cd '$home' && cp /usr/share/doc/pdfform/examples/{zadost-utf8.txt,tiskopis.PDF} . &&
           /usr/bin/pdfform-convert --pdf filled.pdf zadost-utf8.txt && qpdf --check filled.pdf >/dev/null"
check "--version gives the package's version" \
  bash -c "/usr/bin/pdfform-convert --version | grep -qF '$version'"
check "XFDF files are of their own type" bash -c "[[ '$(xfdf_type)' == *application/vnd.adobe.xfdf* ]]"
check "pdfform-view is the application for XFDF files" \
  bash -c "[[ '$(xfdf_handler)' == *pdfform-view.desktop* ]]"
readme_links() { zcat /usr/share/doc/pdfform/README.md.gz | grep -o '](\([^)]*\))' | sed 's/^](//; s/)$//' |
  grep -v '^[a-z]*:' || true; }
missing_links=$(readme_links | while read -r link; do
  [ -e "/usr/share/doc/pdfform/$link" ] || echo "$link"; done)
check "the installed README links only to files the package holds" test -z "$missing_links"
check "the desktop entry shows the package's own icon" \
  bash -c "grep -qx 'Icon=pdfform' /usr/share/applications/pdfform-view.desktop &&
           dpkg -L pdfform | grep -q '/icons/hicolor/.*/apps/pdfform.png$'"
check "the package recommends a PDF viewer" \
  bash -c "dpkg-deb -f '$deb' Recommends | grep -qw pdf-viewer"
for page in pdfform pdfform-convert pdfform-view; do
  check "man $page renders" bash -c "MANWIDTH=80 man -P cat $page 2>&1 | grep -q '^EXIT STATUS'"
done
check "man pdfform-convert shows the options and an example" \
  bash -c "MANWIDTH=80 man -P cat pdfform-convert | grep -q -- '--pdf' &&
           MANWIDTH=80 man -P cat pdfform-convert | grep -q '^EXAMPLES'"

echo "-- removing"
apt-get purge -y -qq pdfform >/dev/null
left=()
for f in "${files[@]}"; do [ -e "$f" ] && left+=("$f"); done
check "removing the package leaves none of its files" test ${#left[@]} -eq 0
check "removing the package leaves no XFDF file type" \
  bash -c "[[ '$(xfdf_type)' != *application/vnd.adobe.xfdf* ]]"
check "removing the package leaves no XFDF handler" \
  bash -c "[[ '$(xfdf_handler)' != *pdfform-view* ]]"

echo "-- $(basename "$zip")"
listing=$(unzip -Z1 "$zip" | sort)
# The texts both Windows packages ship.
mapfile -t texts < <(awk '!/^#/ && NF { print $1 }' packaging/windows-texts.list)
shipped=$(printf '%s\n' pdfform.exe pdfform-convert.exe pdfform-view.exe "${texts[@]}" | LC_ALL=C sort | tr '\n' ' ')
for name in $shipped; do
  check "the zip holds $name" grep -qx "pdfform-$version/$name" <<<"$listing"
done
unpacked=$(mktemp -d)
unzip -q "$zip" -d "$unpacked"
for exe in "$unpacked"/pdfform-"$version"/*.exe; do
  check "version information of $(basename "$exe")" \
    bash -c 'bash tests/windows/version_info.sh x86_64-w64-mingw32-windres "$1" "$2" >/dev/null' _ "$exe" "$version"
  check "signature of $(basename "$exe")" signed "$exe"
done
check "WINDOWS.txt: the notes in Czech and English, with the keys and the properties" \
  bash -c 'grep -q "^Poznámky pro správce" "$1" && grep -q "^Notes for administrators" "$1" &&
           grep -qF ".xfdf\OpenWithProgids" "$1" && grep -qF "XFDF_HANDLER=0" "$1" &&
           grep -qF "INSTALLFOLDER" "$1" && grep -qF "pdfform.xfdf\shell\open\command" "$1"' \
  _ "$unpacked/pdfform-$version/WINDOWS.txt"
# Every line ends in CR LF; no Markdown heading, code block or link, and no
# name of a document the packages do not ship.
plain_text() { ! grep -qv $'\r$' "$1" && ! grep -qE '^#|```|\]\(|\.md\b' "$1"; }
for text in "${texts[@]}"; do
  check "$text: plain text with Windows line ends" plain_text "$unpacked/pdfform-$version/$text"
done
rm -rf "$unpacked"

echo "-- $(basename "$msi")"
check "signature of the MSI" signed "$msi"
# A table of the MSI, one row a line, without its three heading lines.
table() { msiinfo export "$msi" "$1" | tail -n +4 | tr -d '\r' | LC_ALL=C sort; }
msi_has() { table "$1" | grep -qxF "$2"; }  # TABLE ROW (tab-separated)
check "MSI: 64-bit, per machine" bash -c 'msiinfo suminfo "$1" | grep -qx "Template: x64;1033"' _ "$msi"
for row in "ProductName	pdfform" "ProductVersion	$version" "Manufacturer	pdfform project" \
  "UpgradeCode	{292BBBE6-3AC0-4457-95BC-7CFCF079B22C}" "ALLUSERS	1"; do
  check "MSI property ${row%%	*}" msi_has Property "$row"
done
check "MSI: the programs and the texts" test "$(table File | cut -f3 | LC_ALL=C sort | tr '\n' ' ')" = "$shipped"
check "MSI: into Program Files\\pdfform" msi_has Directory "INSTALLFOLDER	ProgramFiles64Folder	pdfform"
check "MSI: an older version, or the same one, is replaced" msi_has Upgrade \
  "{292BBBE6-3AC0-4457-95BC-7CFCF079B22C}		$version		513		WIX_UPGRADE_DETECTED"
check "MSI: the old version goes before the new one is installed" \
  bash -c 'msiinfo export "$1" InstallExecuteSequence | grep -q "^RemoveExistingProducts	"' _ "$msi"
check "MSI: the search for the machine's .xfdf handler" msi_has RegLocator \
  "XfdfCurrent	2	Software\\Classes\\.xfdf		18"
check "MSI: the search into XFDF_CURRENT" msi_has AppSearch "XFDF_CURRENT	XfdfCurrent"
check "MSI: the search runs first" msi_has InstallExecuteSequence "AppSearch		50"
handler_value=$(table Registry | awk -F'\t' '$6 == "XfdfHandler" { print $1 }')
check "MSI: the handler unless XFDF_HANDLER=0, where no other program's" msi_has Component \
  "XfdfHandler	{98C0C659-391F-47EF-965A-DCCDF5CC1BE6}	INSTALLFOLDER	260	XFDF_HANDLER <> \"0\" AND (NOT XFDF_CURRENT OR XFDF_CURRENT = \"pdfform.xfdf\")	$handler_value"
check "MSI: the earlier folder and XFDF_HANDLER read back" test "$(table RegLocator | cut -f1-4)" = "$(printf '%s\n' \
  'EarlierFolder	2	Software\pdfform	InstallFolder' 'EarlierXfdfHandler	2	Software\pdfform	XfdfHandler' \
  'XfdfCurrent	2	Software\Classes\.xfdf	')"
check "MSI: the folder of a version that kept none, found by its programs" msi_has CompLocator \
  "EarlierPrograms	{CF8D1033-D3CF-428C-BCC3-909B694F272C}	1"
check "MSI: the user's registration and copies removed on uninstall, results ignored" \
  test "$(table CustomAction | awk -F'\t' '$2 == 1106 { print $3 " " $4 }')" = "pdfform_view.exe --unregister --purge --quiet
pdfform_view.exe --unregister --quiet"
check "MSI: Apps & features icon" msi_has Property "ARPPRODUCTICON	pdfform.ico"
check "MSI: the Czech comment" msi_has Property "ARPCOMMENTS	Zobrazí vyplněné PDF tiskopisy z datového souboru"
check "MSI: the downgrade refused in Czech and English" msi_has LaunchCondition \
  "NOT WIX_DOWNGRADE_DETECTED	Je již nainstalována novější verze pdfform. A newer version of pdfform is already installed."
check "MSI: the registry values" test "$(table Registry | cut -f2-6 | LC_ALL=C sort)" = "$(printf '%s\n' \
  '2	Software\Classes\.xfdf		pdfform.xfdf	XfdfHandler' \
  '2	Software\Classes\.xfdf\OpenWithProgids	pdfform.xfdf		XfdfOpenWith' \
  '2	Software\Classes\pdfform.xfdf		Data PDF formuláře (XFDF)	XfdfOpenWith' \
  '2	Software\Classes\pdfform.xfdf\DefaultIcon		"[INSTALLFOLDER]pdfform-view.exe",0	XfdfOpenWith' \
  '2	Software\Classes\pdfform.xfdf\shell\open\command		"[INSTALLFOLDER]pdfform-view.exe" "%1"	XfdfOpenWith' \
  '2	Software\pdfform	InstallFolder	[INSTALLFOLDER]	Settings' \
  '2	Software\pdfform	XfdfHandler	[XFDF_HANDLER]	Settings' |
  LC_ALL=C sort)"

[ "$failed" -eq 0 ] || { echo "$failed package checks failed"; exit 1; }
echo "All package checks passed."
