#!/bin/sh
# Time and peak memory of "glyx library create" with 1,000 icons from modules made by
# make_module_samples: every 13-icon application module (each icon 9 bitmaps and a 256-pixel PNG
# that stays out) 77 times, and 1,000 icons picked one by one from a 3,000-icon library.
# Goal: under 1 second each, peak memory below 4 x the library's size plus the largest source.
# Usage: bench/library_create.sh BUILD_DIR   (after building glyx and make_module_samples)
set -eu
build=${1:-build}
glyx=$build/src/glyx
samples=$build/tests/make_module_samples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$samples" "$work" >/dev/null

run() {
  name=$1
  shift
  /usr/bin/time -f "%e %M" -o "$work/time" "$glyx" library create "$work/$name.icl" "$@" >/dev/null
  read -r seconds kilobytes <"$work/time"
  library=$(stat -c %s "$work/$name.icl")
  largest=0
  for source in "$@"; do
    size=$(stat -c %s "${source%:*}")
    [ "$size" -gt "$largest" ] && largest=$size
  done
  bound=$(((4 * library + largest) / 1024))
  echo "$name: $seconds s, peak $kilobytes KB (bound $bound KB), library $library bytes"
}

set --
i=0
while [ $i -lt 77 ]; do set -- "$@" "$work/app32.exe"; i=$((i + 1)); done
run modules "$@"

set --
i=0
while [ $i -lt 1000 ]; do set -- "$@" "$work/big.icl:$i"; i=$((i + 1)); done
run picked "$@"
