#!/bin/bash
# Builds the Windows installer of pdfform (packaging/pdfform.wxs) from a
# folder that holds the files it installs: pdfform.exe, pdfform-convert.exe,
# pdfform-view.exe, README.txt, WINDOWS.txt, LICENSE.txt and COPYRIGHT.txt.
# wixl (msitools) builds the package; msibuild then adds what wixl cannot
# write (see the head of pdfform.wxs).
# Usage: scripts/build-msi.sh FOLDER VERSION OUT.msi
set -euo pipefail
folder=$1 version=$2 out=$3
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# wixl takes the files' paths relative to the folder it runs in.
(cd "$folder" && wixl -a x64 -D "Version=$version" -D SourceDir=. -o "$work/pdfform.msi" \
  "$source_dir/packaging/pdfform.wxs")

# Text with Czech letters needs the database in code page 1250.
printf '\r\n\r\n1250\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
msibuild "$work/pdfform.msi" -i "$work/_ForceCodepage.idt"

handler='(XFDF_HANDLER = "1" AND NOT XFDF_CURRENT) OR (XFDF_CURRENT = "pdfform.xfdf" AND XFDF_HANDLER <> "0")'
upgrade_code=$(msiinfo export "$work/pdfform.msi" Property | sed -n 's/^UpgradeCode\t//p' | tr -d '\r')
secure=$(msiinfo export "$work/pdfform.msi" Property | sed -n 's/^SecureCustomProperties\t//p' | tr -d '\r')
queries=(
  "UPDATE Registry SET Value = 'Data PDF formuláře (XFDF)' WHERE Value = '@XFDF_TYPE_NAME@'"
  "UPDATE Component SET Condition = '$handler' WHERE Component = 'XfdfHandler'"
  # XFDF_CURRENT: the default value (no name) of HKLM\Software\Classes\.xfdf
  # in the 64-bit registry, as it stands (type 2 raw, + 16 64-bit).
  "INSERT INTO RegLocator (Signature_, Root, \`Key\`, Type) VALUES ('XfdfCurrent', 2, 'Software\\Classes\\.xfdf', 18)"
  "INSERT INTO AppSearch (Property, Signature_) VALUES ('XFDF_CURRENT', 'XfdfCurrent')"
  "INSERT INTO InstallUISequence (Action, Sequence) VALUES ('AppSearch', 50)"
  "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('AppSearch', 50)"
  # A rebuilt installer of the same version replaces the installed one too
  # (the upgrade's highest version counts inclusively: 1 + 512), instead of
  # being installed beside it.
  # (The attributes are part of the row's key: the row is written anew.)
  "DELETE FROM Upgrade WHERE ActionProperty = 'WIX_UPGRADE_DETECTED'"
  "INSERT INTO Upgrade (UpgradeCode, VersionMax, Attributes, ActionProperty) VALUES ('$upgrade_code', '$version', 513, 'WIX_UPGRADE_DETECTED')"
  # Given on the command line of a per-machine installation, XFDF_HANDLER
  # reaches the installation's service only as a secure property.
  "UPDATE Property SET Value = '${secure:+$secure;}XFDF_HANDLER;XFDF_CURRENT' WHERE Property = 'SecureCustomProperties'"
)
for query in "${queries[@]}"; do
  msibuild "$work/pdfform.msi" -q "$query" || { echo "msibuild failed: $query" >&2; exit 1; }
done
mv "$work/pdfform.msi" "$out"
