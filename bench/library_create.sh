#!/bin/sh

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Time and peak memory of "glyx library create":
# - 1,000 icons from modules made by make_module_samples: every 13-icon application module (each
#   icon 9 bitmaps and a 256-pixel PNG that stays out) 77 times, and 1,000 icons picked one by
#   one from a 3,000-icon library. Goal: under 1 second each, peak memory below 4 x the
#   library's size plus the largest source.
# - One library from 4, 8, 16 and 34 copies of a 3,000-icon library (one 16 x 16 image per icon,
#   built by glyx from generated icon files): the time must grow with the icons, not faster.
#   From 65,536 icons on, the image numbers are used up and the rest are left out.
# Usage: bench/library_create.sh BUILD_DIR   (after building glyx and make_module_samples)
set -eu
build=${1:-build}
glyx=$build/src/glyx
samples=$build/tools/make_module_samples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$samples" "$work" >/dev/null

run() {
  name=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$glyx" library create "$work/$name.icl" "$@" \
    >/dev/null
  read -r seconds user system kilobytes <"$work/time"
  library=$(stat -c %s "$work/$name.icl")
  largest=0
  for source in "$@"; do
    size=$(stat -c %s "${source%:*}")
    [ "$size" -gt "$largest" ] && largest=$size
  done
  bound=$(((4 * library + largest) / 1024))
  echo "$name: $seconds s (cpu $user + $system s), peak $kilobytes KB (bound $bound KB), library $library bytes"
}

# Every argument N times.
repeat() {
  count=$1
  source=$2
  i=0
  while [ $i -lt "$count" ]; do
    printf '%s\n' "$source"
    i=$((i + 1))
  done
}

set --
i=0
while [ $i -lt 77 ]; do set -- "$@" "$work/app32.exe"; i=$((i + 1)); done
run modules "$@"

set --
i=0
while [ $i -lt 1000 ]; do set -- "$@" "$work/big.icl:$i"; i=$((i + 1)); done
run picked "$@"

# 3,000 icon files of one 16 x 16 32-bit image each, every one different.
mkdir "$work/icons"
python3 - "$work/icons" <<'PY'
import os, struct, sys
for i in range(3000):
    pixels = bytes((i * 7 + p) & 0xFF for p in range(16 * 16 * 4))
    image = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 32, 0, len(pixels) + 64, 0, 0, 0, 0)
    image += pixels + bytes(64)
    entry = struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 32, len(image), 22)
    with open(os.path.join(sys.argv[1], "icon%04d.ico" % i), "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1) + entry + image)
PY
"$glyx" library create "$work/lib3000.icl" "$work"/icons/*.ico >/dev/null
rm -r "$work/icons"
for copies in 4 8 16 34; do
  # shellcheck disable=SC2046 # one argument per line, no spaces in the names
  set -- $(repeat "$copies" "$work/lib3000.icl")
  run "copies$copies" "$@"
  rm "$work/copies$copies.icl"
done
