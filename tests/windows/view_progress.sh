#!/bin/bash
# pdfform-view.exe's window while it fills a big form under Wine: a form of
# 8,000 fields takes seconds to fill, so the window "PDF tiskopisy" shows;
# it is gone once the viewer has been started, no message box comes, and
# the program ends with status 0.
#
# Usage: view_progress.sh VIEW_EXE BOX_RUNNER_EXE RECORDER_EXE SOURCE_DIR
# Needs a booted WINEPREFIX, a DISPLAY and the cs_CZ.UTF-8 locale.
set -uo pipefail

view_exe=$1 runner_exe=$2 recorder_exe=$3 source=$4

work=$(mktemp -d)
cp "$view_exe" "$work/pdfform-view.exe"
cp "$runner_exe" "$work/box_runner.exe"
cp "$recorder_exe" "$work/recorder.exe"
cd "$work" || exit 1
export LC_ALL=cs_CZ.UTF-8
cleanup() {
  wine reg delete 'HKCR\.pdf' /f >/dev/null 2>&1
  wine reg delete 'HKCR\recorder.pdf' /f >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# The form and its XFDF file, as the Linux test of the window writes them.
python3 - "$source/tools" <<'PY' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
import make_form
FIELDS = 8000
def fields(form):
    for i in range(FIELDS):
        x, y = 20 + (i % 9) * 64, 20 + (i // 9) % 50 * 15
        form.text_field("F%d" % i, "F%d" % i, [x, y, x + 60, y + 13])
with open("velky-tiskopis.pdf", "wb") as out:
    out.write(make_form.write_form("Velký tiskopis", lambda page: None, fields))
values = "".join('<field name="F%d"><value>Řehoř %d</value></field>' % (i, i) for i in range(FIELDS))
with open("velky.xfdf", "wb") as out:
    out.write(('<?xml version="1.0" encoding="UTF-8"?>\n<xfdf xmlns="http://ns.adobe.com/xfdf/"><fields>%s'
               '</fields><f href="velky-tiskopis.pdf"/></xfdf>\n' % values).encode("utf-8"))
PY

win_work=$(winepath -w "$work")
wine reg add 'HKCR\.pdf' /ve /d 'recorder.pdf' /f >/dev/null 2>&1
wine reg add 'HKCR\recorder.pdf\shell\open\command' /ve /d "\"$win_work\\recorder.exe\" \"%1\"" /f \
  >/dev/null 2>&1

window_shown() { xwininfo -root -tree 2>/dev/null | grep -q '"PDF tiskopisy"'; }

# The runner also waits for what the program started: Wine's desktop
# process, when the program's window was the first of the prefix, which
# stays until the runner's time is up. The fill's worker ends within 60 s.
wine box_runner.exe report.txt 120 "$win_work\\pdfform-view.exe" "$win_work\\velky.xfdf" >/dev/null 2>&1 &
runner=$!
seen=no
left_with_viewer=no
while kill -0 "$runner" 2>/dev/null; do
  # The viewer's log is read before the window is looked for, so that a
  # viewer started after the look is not taken for one started before it.
  viewer_started=no
  [ -s recorder.log ] && viewer_started=yes
  if window_shown; then
    seen=yes
    # The viewer has started and the window is still there half a second
    # later (the X server takes a moment to drop a window the program has
    # destroyed).
    if [ "$viewer_started" = yes ]; then
      sleep 0.5
      window_shown && left_with_viewer=yes
    fi
  fi
  sleep 0.1
done
wait "$runner"

failed=0
check() {
  if [ "$2" = "$3" ]; then
    echo "PASS $1"
  else
    echo "FAIL $1: expected '$2', got '$3'"
    failed=1
  fi
}
check "the window shows while the big form is filled" yes "$seen"
check "the window is gone before the viewer starts" no "$left_with_viewer"
check "the window is gone when the program has ended" no "$(window_shown && echo yes || echo no)"
check "no message box, status 0" "exit=0" "$(tr -d '\r' <report.txt 2>/dev/null)"
check "the viewer got the filled copy" 1 "$(grep -c '^arg=.*velky-[0-9a-f]\{8\}\.pdf$' recorder.log 2>/dev/null)"
exit $failed
