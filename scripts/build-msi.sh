#!/bin/bash
# Builds the Windows installer of pdfform (packaging/pdfform.wxs) from a
# folder that holds the files it installs: pdfform.exe, pdfform-convert.exe,
# pdfform-view.exe, README.txt and the other texts (every other file of the
# folder is installed beside README.txt: scripts/package.sh chooses them).
# wixl (msitools) builds the package; msibuild then adds what wixl cannot
# write (see the head of pdfform.wxs).
# Usage: scripts/build-msi.sh FOLDER VERSION OUT.msi
set -euo pipefail
folder=$1 version=$2 out=$3
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The texts: one File element each, its Id made of the name.
texts=
while IFS= read -r name; do
  case $name in *.exe | README.txt) continue ;; esac
  case $name in *[!A-Za-z0-9._-]*)
    echo "build-msi.sh: $folder/$name: only ASCII letters, digits, '.', '_' and '-' in a file name" >&2
    exit 1 ;;
  esac
  texts+="<File Id=\"t_${name//-/_}\" Name=\"$name\" Source=\"\$(var.SourceDir)/$name\"/>"
done < <(cd "$folder" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort)
sed "s|<!-- @TEXTS@ -->|$texts|" "$source_dir/packaging/pdfform.wxs" >"$work/pdfform.wxs"

# wixl takes the files' paths relative to the folder it runs in.
res_dir=$(realpath --relative-to="$folder" "$source_dir/res")
(cd "$folder" && wixl -a x64 -D "Version=$version" -D SourceDir=. -D "ResDir=$res_dir" \
  -o "$work/pdfform.msi" "$work/pdfform.wxs")

# Text with Czech letters needs the database in code page 1250.
printf '\r\n\r\n1250\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
msibuild "$work/pdfform.msi" -i "$work/_ForceCodepage.idt"

# pdfform-view.exe opens .xfdf files unless XFDF_HANDLER is 0 (given, or
# kept from the installed version), where the machine's classes name no
# other program for them (nothing, or ours).
handler='XFDF_HANDLER <> "0" AND (NOT XFDF_CURRENT OR XFDF_CURRENT = "pdfform.xfdf")'
# Only when the product goes, not when an upgrade replaces it.
uninstall='REMOVE ~= "ALL" AND NOT UPGRADINGPRODUCTCODE'
# Type 51: a property set to a formatted text. 1106: pdfform-view.exe, an
# installed file (18), run in the script as the user (1024), its exit status
# ignored (64).
set_property=51 run_ignored=1106
upgrade_code=$(msiinfo export "$work/pdfform.msi" Property | sed -n 's/^UpgradeCode\t//p' | tr -d '\r')
programs_id=$(msiinfo export "$work/pdfform.msi" Component | awk -F'\t' '$1 == "Programs" { print $2 }')
secure=$(msiinfo export "$work/pdfform.msi" Property | sed -n 's/^SecureCustomProperties\t//p' | tr -d '\r')
queries=(
  "UPDATE Registry SET Value = 'Data PDF formuláře (XFDF)' WHERE Value = '@XFDF_TYPE_NAME@'"
  "UPDATE Property SET Value = 'Zobrazí vyplněné PDF tiskopisy z datového souboru' WHERE Property = 'ARPCOMMENTS'"
  "UPDATE LaunchCondition SET Description = 'Je již nainstalována novější verze pdfform. A newer version of pdfform is already installed.' WHERE Description = '@DOWNGRADE@'"
  "UPDATE Component SET Condition = '$handler' WHERE Component = 'XfdfHandler'"
  # XFDF_CURRENT: the default value (no name) of HKLM\Software\Classes\.xfdf
  # in the 64-bit registry, as it stands (type 2 raw, + 16 64-bit).
  "INSERT INTO RegLocator (Signature_, Root, \`Key\`, Type) VALUES ('XfdfCurrent', 2, 'Software\\Classes\\.xfdf', 18)"
  "INSERT INTO AppSearch (Property, Signature_) VALUES ('XFDF_CURRENT', 'XfdfCurrent')"
  # EARLIER_FOLDER: the folder of an installed version, which becomes
  # INSTALLFOLDER unless another one is given.
  "INSERT INTO RegLocator (Signature_, Root, \`Key\`, Name, Type) VALUES ('EarlierFolder', 2, 'Software\\pdfform', 'InstallFolder', 18)"
  "INSERT INTO AppSearch (Property, Signature_) VALUES ('EARLIER_FOLDER', 'EarlierFolder')"
  "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('KeepInstallFolder', $set_property, 'INSTALLFOLDER', '[EARLIER_FOLDER]')"
  # EARLIER_PROGRAMS: the folder of the programs of an installed version
  # that kept no InstallFolder, for the same: the component's key file is a
  # file (type 1) of no listed signature, so the search gives its folder.
  "CREATE TABLE \`CompLocator\` (\`Signature_\` CHAR(72) NOT NULL, \`ComponentId\` CHAR(38) NOT NULL, \`Type\` SHORT PRIMARY KEY \`Signature_\`)"
  "INSERT INTO CompLocator (Signature_, ComponentId, Type) VALUES ('EarlierPrograms', '$programs_id', 1)"
  "INSERT INTO AppSearch (Property, Signature_) VALUES ('EARLIER_PROGRAMS', 'EarlierPrograms')"
  "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('KeepProgramsFolder', $set_property, 'INSTALLFOLDER', '[EARLIER_PROGRAMS]')"
  # EARLIER_XFDF_HANDLER likewise, for XFDF_HANDLER; auto when neither
  # gives it.
  "INSERT INTO RegLocator (Signature_, Root, \`Key\`, Name, Type) VALUES ('EarlierXfdfHandler', 2, 'Software\\pdfform', 'XfdfHandler', 18)"
  "INSERT INTO AppSearch (Property, Signature_) VALUES ('EARLIER_XFDF_HANDLER', 'EarlierXfdfHandler')"
  "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('KeepXfdfHandler', $set_property, 'XFDF_HANDLER', '[EARLIER_XFDF_HANDLER]')"
  "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('DefaultXfdfHandler', $set_property, 'XFDF_HANDLER', 'auto')"
  # "Apps & features": the folder, the notes for administrators as help,
  # the README as the page about the program.
  "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('SetInstallLocation', $set_property, 'ARPINSTALLLOCATION', '[INSTALLFOLDER]')"
  "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('SetHelpLink', $set_property, 'ARPHELPLINK', '[INSTALLFOLDER]WINDOWS.txt')"
  "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('SetAboutLink', $set_property, 'ARPURLINFOABOUT', '[INSTALLFOLDER]README.txt')"
  # On uninstall, the registration and the copies of the user who
  # uninstalls: --unregister removes the registration and the listed
  # copies, --purge also those the list lost. Both run, each on its own,
  # so that a failure of one leaves the other's work done.
  "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('UnregisterUser', $run_ignored, 'pdfform_view.exe', '--unregister --quiet')"
  "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('PurgeUser', $run_ignored, 'pdfform_view.exe', '--unregister --purge --quiet')"
)
for table in InstallUISequence InstallExecuteSequence; do
  queries+=(
    "INSERT INTO $table (Action, Sequence) VALUES ('AppSearch', 50)"
    "INSERT INTO $table (Action, Condition, Sequence) VALUES ('KeepInstallFolder', 'EARLIER_FOLDER AND NOT INSTALLFOLDER', 51)"
    "INSERT INTO $table (Action, Condition, Sequence) VALUES ('KeepProgramsFolder', 'EARLIER_PROGRAMS AND NOT INSTALLFOLDER', 52)"
    "INSERT INTO $table (Action, Condition, Sequence) VALUES ('KeepXfdfHandler', 'EARLIER_XFDF_HANDLER AND NOT XFDF_HANDLER', 53)"
    "INSERT INTO $table (Action, Condition, Sequence) VALUES ('DefaultXfdfHandler', 'NOT XFDF_HANDLER', 54)"
  )
done
queries+=(
  "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('SetInstallLocation', 1001)"
  "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('SetHelpLink', 1002)"
  "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('SetAboutLink', 1003)"
  "INSERT INTO InstallExecuteSequence (Action, Condition, Sequence) VALUES ('UnregisterUser', '$uninstall', 1510)"
  "INSERT INTO InstallExecuteSequence (Action, Condition, Sequence) VALUES ('PurgeUser', '$uninstall', 1520)"
  # A rebuilt installer of the same version replaces the installed one too
  # (the upgrade's highest version counts inclusively: 1 + 512), instead of
  # being installed beside it.
  # (The attributes are part of the row's key: the row is written anew.)
  "DELETE FROM Upgrade WHERE ActionProperty = 'WIX_UPGRADE_DETECTED'"
  "INSERT INTO Upgrade (UpgradeCode, VersionMax, Attributes, ActionProperty) VALUES ('$upgrade_code', '$version', 513, 'WIX_UPGRADE_DETECTED')"
  # Given on the command line of a per-machine installation, these reach
  # the installation's service only as secure properties.
  "UPDATE Property SET Value = '${secure:+$secure;}XFDF_HANDLER;XFDF_CURRENT;INSTALLFOLDER;EARLIER_FOLDER;EARLIER_PROGRAMS;EARLIER_XFDF_HANDLER' WHERE Property = 'SecureCustomProperties'"
)
for query in "${queries[@]}"; do
  msibuild "$work/pdfform.msi" -q "$query" || { echo "msibuild failed: $query" >&2; exit 1; }
done
mv "$work/pdfform.msi" "$out"
