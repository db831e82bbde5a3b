#!/bin/bash
# The main job on the shipped example: installs what the build needs, builds
# pdfform and runs it on examples/zadost-cp852.txt (or the data file in
# examples/ given as the argument), as the calling application would:
#
#     cd FOLDER-THE-DATA-FILE-NAMES-ITS-FILES-FROM && pdfform DATAFILE
#
# Where there is a display, pdfform shows its window "PDF tiskopisy" and
# opens the XFDF file with the desktop's application for XFDF files; where
# there is none, its messages go to standard error. The data file names its
# XFDF file and PDF form relative to the current folder, so pdfform runs
# from examples/ and writes the XFDF file there.
#
# When the project's own XFDF viewer (pdfform-view) is built, it is offered
# to the desktop for this run only, as the handler of last resort: an
# application that the user has chosen for XFDF files still comes first,
# and nothing is registered for good.
#
# Usage: run-example.sh [DATAFILE]   (PDFFORM_BUILD_DIR: the build folder, build/ by default)
set -euo pipefail
cd "$(dirname "$0")/.."
top="$(pwd)"
build="${PDFFORM_BUILD_DIR:-build}"
case $build in /*) ;; *) build="$top/$build" ;; esac  # absolute or from the top
data_file="${1:-zadost-cp852.txt}"

bash scripts/install-deps.sh core gtk view
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPDFFORM_BUILD_GUI=ON -DPDFFORM_BUILD_VIEW=ON >/dev/null
targets=(pdfform)
known_targets="$(cmake --build "$build" --target help)"
if grep -q '^\.\.\. pdfform-view$' <<<"$known_targets"; then
  targets+=(pdfform-view)
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# A folder of desktop data that lends pdfform-view to this run.
offer_viewer() {
  local viewer="$build/view/pdfform-view"
  [ -x "$viewer" ] || viewer="$build/pdfform-view"
  [ -x "$viewer" ] || return 0
  lent="$(mktemp -d)"
  trap 'rm -rf "$lent"' EXIT
  mkdir -p "$lent/applications" "$lent/mime/packages"
  sed "s|^Exec=.*|Exec=\"$viewer\" %f|" view/pdfform-view.desktop \
    > "$lent/applications/pdfform-example-view.desktop"
  printf '[Default Applications]\napplication/vnd.adobe.xfdf=pdfform-example-view.desktop\n' \
    > "$lent/applications/mimeapps.list"
  cp platform/gtk/pdfform-xfdf.xml "$lent/mime/packages/"
  update-mime-database "$lent/mime" >/dev/null 2>&1 || true
  export XDG_DATA_DIRS="${XDG_DATA_DIRS:-/usr/local/share:/usr/share}:$lent"
}
offer_viewer

cd examples
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: pdfform's messages follow on standard error." >&2
fi
"$build/pdfform" "$data_file"
echo "pdfform ended (exit status $?). XFDF files in examples/:"
ls -l -- *.XFDF 2>/dev/null || echo "  none"
