#!/bin/sh

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Time and peak memory of "glyx library create" from one animated cursor of 16,000 and of 64,000
# frames (each frame a different 16 x 16 1-bit icon: cursors do not go into icon libraries). The
# file is read once for the whole build, so the time grows with the frames: the second run may
# take at most 5 x the first.
# Usage: bench/library_from_animation.sh BUILD_DIR   (after building glyx)
set -eu
build=${1:-build}
glyx=$build/src/glyx
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An animated cursor of N frames, written by a few lines of Python.
animation() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
frames = int(sys.argv[2])
def chunk(tag, data):
    return tag + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
def icon(i):
    header = struct.pack('<IiiHHIIiiII', 40, 16, 32, 1, 1, 0, 0, 0, 0, 0, 0)
    colours = b'\0\0\0\0\xff\xff\xff\0'
    pixels = bytes((i >> (k % 16)) & 0xFF for k in range(64))
    image = header + colours + pixels + bytes(64)
    return (struct.pack('<HHH', 0, 1, 1) +
            struct.pack('<BBBBHHII', 16, 16, 2, 0, 1, 1, len(image), 22) + image)
body = b'ACON' + chunk(b'anih', struct.pack('<9I', 36, frames, frames, 0, 0, 0, 0, 6, 1))
body += chunk(b'LIST', b'fram' + b''.join(chunk(b'icon', icon(i)) for i in range(frames)))
open(sys.argv[1], 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
PY
}

for frames in 16000 64000; do
  animation "$work/spin$frames.ani" "$frames"
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$glyx" library create \
    "$work/spin$frames.icl" "$work/spin$frames.ani" >"$work/out" 2>&1 || true
  read -r seconds user system kilobytes <"$work/time"
  echo "$frames frames: $seconds s (cpu $user + $system s), peak $kilobytes KB," \
    "animation $(stat -c %s "$work/spin$frames.ani") bytes, $(tail -n 1 "$work/out")"
done
