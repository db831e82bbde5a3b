#!/bin/bash
# Installs the Debian packages listed in scripts/deps/*.txt (one name per
# line, "#" starts a comment) that are not installed yet. Needs root.
# Usage: install-deps.sh [LIST...]   (names of lists without .txt; by default
# all but the bench-* lists, which only the benchmarks that need them install)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
lists=("$@")
if [ ${#lists[@]} -eq 0 ]; then
  for f in "$here"/deps/*.txt; do
    name="$(basename "$f" .txt)"
    [[ $name == bench-* ]] || lists+=("$name")
  done
fi
wanted=()
for name in "${lists[@]}"; do
  while read -r pkg _; do
    [ -n "$pkg" ] && wanted+=("$pkg")
  done < <(sed 's/#.*//' "$here/deps/$name.txt")
done
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || missing+=("$pkg")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
