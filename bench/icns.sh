#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Apple icon files: the thumbnail of a .icns holding a 1024-pixel image (goal: under 30 ms for
# the whole command), and `glyx png` of a typical .icns of 10 elements (classic run-length images
# with masks, and JPEG 2000 images as png2icns writes them) beside `icns2png -x` of the same file.
# Whole commands are timed by farm-bench where it is installed (median of the runs; with the
# peer, the ratio glyx/icns2png pair by pair), else by a loop of ROUNDS runs here.
#
# Usage: bench/icns.sh [BUILD_DIR] [ROUNDS]   (after building glyx)
set -euo pipefail
build=${1:-build}
rounds=${2:-20}
glyx=$(realpath "$build/src/glyx")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Square pictures of soft gradients with a round alpha edge, as PNG files pSIDE.png.
/usr/bin/env python3 - <<'PY'
import struct, zlib
def png(side):
    rows = bytearray()
    for y in range(side):
        rows.append(0)
        for x in range(side):
            inside = (x - side / 2) ** 2 + (y - side / 2) ** 2 < (side / 2.1) ** 2
            rows += bytes((x * 255 // side, y * 255 // side, (x + y) * 127 // side,
                           255 if inside else 0))
    chunk = lambda kind, data: (struct.pack('>I', len(data)) + kind + data +
                                struct.pack('>I', zlib.crc32(kind + data)))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(bytes(rows), 6)) + chunk(b'IEND', b''))
for side in (16, 32, 48, 64, 128, 256, 512, 1024):
    open('p%d.png' % side, 'wb').write(png(side))
PY
"$glyx" make-icon large.icns p16.png p32.png p64.png p128.png p256.png p512.png p1024.png \
  >/dev/null

time_command() { # NAME COMMAND...: the median wall time of ROUNDS runs
  local name=$1 start end
  shift
  local times=()
  for ((i = 0; i < rounds; i++)); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    times+=("$(((end - start) / 1000))")
  done
  printf '%-40s %8.2f ms (median of %d)\n' "$name" \
    "$(printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] / 1000 }')" \
    "$rounds"
}

echo "== thumbnail at 128 of an .icns with 16 to 1024 pixels ($(stat -c %s large.icns) bytes)"
if command -v farm-bench >/dev/null; then
  farm-bench -n "$rounds" -- "$glyx" thumbnail -s 128 large.icns thumb.png
else
  time_command "glyx thumbnail -s 128" "$glyx" thumbnail -s 128 large.icns thumb.png
fi

if ! command -v png2icns >/dev/null || ! command -v icns2png >/dev/null; then
  echo "(png2icns and icns2png are not installed: no comparison)"
  exit 0
fi
png2icns typical.icns p16.png p32.png p48.png p128.png p256.png p512.png >/dev/null 2>&1
mkdir ours peer
echo "== glyx png against icns2png -x, $(icns2png -l typical.icns | grep -c "^  '") elements"
if command -v farm-bench >/dev/null; then
  farm-bench -n "$rounds" --vs "sh -c 'cd peer && icns2png -x ../typical.icns'" -- \
    "$glyx" png typical.icns -o ours
else
  time_command "glyx png" "$glyx" png typical.icns -o ours
  time_command "icns2png -x" sh -c 'cd peer && icns2png -x ../typical.icns'
fi
