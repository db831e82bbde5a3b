#!/bin/bash
# The resources compiled into pdfform.exe, decompiled with windres: dialog
# 102, the Czech string table 145 to 155 and the images of icon 135.
#
# Usage: resources.sh WINDRES PDFFORM_EXE
# windres writes a character above 0x7F as \xNNNN or, below 0x100, as an
# octal escape: \x010d is "č", \x0159 "ř", \355 "í", \375 "ý".
set -uo pipefail
export LC_ALL=C

windres=$1 exe=$2
decompiled=$(mktemp)
trap 'rm -f "$decompiled"' EXIT
if ! "$windres" -i "$exe" -O rc -o "$decompiled"; then
  echo "FAIL: windres cannot read $exe"
  echo "0 passed, 1 failed"
  exit 1
fi

passed=0
failed=0
check() {
  if [ "$2" == "$3" ]; then
    passed=$((passed + 1))
    echo "PASS $1"
  else
    failed=$((failed + 1))
    echo "FAIL $1"
    diff <(echo "$2") <(echo "$3") | sed 's/^/    /'
  fi
}

# The lines of one resource type's section, without the blank lines.
section() {
  sed -n "/^\/\* Type: $1\$/,/^END\$/p" "$decompiled" | sed '/^$/d'
}

# The images of the icon group, one line each: width, height, colour count
# of the palette (0: none or 256) and bits per pixel, sorted.
icon_images() {
  section 'group icon' | sed -n 's/^ *"\\\([0-7]*\)\\\([0-7]*\)\\\([0-7]*\)\\[0-7]*", 1, \([0-9]*\),.*/\1 \2 \3 \4/p' |
    while read -r width height colours bits; do
      echo "$((8#$width))x$((8#$height)) colours=$((8#$colours)) bits=$bits"
    done | sort
}

check "dialog 102" "$(section dialog)" '/* Type: dialog
   Name: 102.  */
LANGUAGE 0, 0
102 DIALOGEX 0, 0, 212, 36
STYLE 0x90c008c0
EXSTYLE 0x40000
CAPTION "PDF tiskopisy"
FONT 8, "Microsoft Sans Serif", 700, 0, 238
BEGIN
  CONTROL "", 1000, "EDIT", 0x40010880, 6, 24, 53, 12
  CONTROL "", 1001, "EDIT", 0x40010880, 72, 24, 54, 12
  CONTROL "", 1002, "EDIT", 0x40010880, 138, 24, 60, 12
  CONTROL "Static", 145, "STATIC", 0x50020001, 6, 12, 198, 8
END'

check "string table 145 to 155 (Czech)" "$(section stringtable)" '/* Type: stringtable
   Name: 10.  */
LANGUAGE 5, 1
STRINGTABLE
BEGIN
  145, L"Vy\x010dkejte na zobrazen\355 PDF tiskopisu."
  146, L"Soubor p\x0159edan\375 jako parametr, nebyl nalezen!\r\n\r\n"
  147, "Soubor s PDF sestavou nebyl nalezen!\r\n\r\n"
  148, "Acrobat nebyl nalezen!"
  149, L"Soubor p\x0159edan\375 jako parametr je pr\341zdn\375!\r\n\r\n"
  150, L"Cesta k souboru je p\x0159\355li\x0161 dlouh\341!\r\n\r\n"
  151, L"P\x0159\355kaz pro spu\x0161t\x011bn\355 Acrobatu nebyl nalezen!"
  152, L"P\x0159\355kaz pro spu\x0161t\x011bn\355 Acrobatu je p\x0159\355li\x0161 dlouh\375!"
  153, "Acrobat nelze spustit!\r\n\r\n"
  154, L"Soubor XFDF by p\x0159epsal PDF sestavu, je to tent\375\x017e soubor!\r\n\r\n"
  155, L"Soubor XFDF by p\x0159epsal soubor p\x0159edan\375 jako parametr, je to tent\375\x017e soubor!\r\n\r\n"
END'

check "icon 135 in eight images" "$(section 'group icon' | sed -n 's/^\(135\) 14 .*/\1/p')
$(icon_images)" '135
16x16 colours=0 bits=24
16x16 colours=0 bits=8
16x16 colours=16 bits=4
32x32 colours=0 bits=24
32x32 colours=0 bits=8
32x32 colours=16 bits=4
48x48 colours=0 bits=24
48x48 colours=0 bits=8'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
