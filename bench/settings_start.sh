#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The window's start with large settings files: the time from start to the first picture of the
# window and the most memory it took, for the shapes a large file can have (many small values in
# one key, many keys, long texts), each at the size bound (4 MB, the largest file that is read)
# and at 16 MB (set aside as damaged, the window starts on its defaults).
# Usage: bench/settings_start.sh [BUILD_DIR]   (after building glyphary_screenshot)
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/glyphary"

python3 - "$work/glyphary" <<'PY'
import os, sys
folder = sys.argv[1]
root = "HKEY_CURRENT_USER\\Software\\Orvanta\\Glyphary\\5.x"
def write(name, bound, lines):
    with open(os.path.join(folder, name), "w") as out:
        out.write("Windows Registry Editor Version 5.00\n\n")
        size = 40
        for line in lines:
            if size + len(line) + 1 > bound:
                break
            out.write(line + "\n")
            size += len(line) + 1
def values():
    yield "[" + root + "\\Wide]"
    n = 0
    while True:
        yield '"Value%d"=dword:%08x' % (n, n)
        n += 1
def keys():
    n = 0
    while True:
        yield "[" + root + "\\Keys\\Key%d]" % n
        n += 1
def texts():
    yield "[" + root + "\\Texts]"
    n = 0
    while True:
        yield '"Text%d"="%s"' % (n, "x" * 4000)
        n += 1
for megabytes in (4, 16):
    bound = megabytes * 1024 * 1024 - 4096
    write("values-%d.reg" % megabytes, bound, values())
    write("keys-%d.reg" % megabytes, bound, keys())
    write("texts-%d.reg" % megabytes, bound, texts())
PY

for shape in values-4 keys-4 texts-4 values-16 keys-16 texts-16; do
  rm -f "$work"/glyphary/user.reg*
  cp "$work/glyphary/$shape.reg" "$work/glyphary/user.reg"
  printf '%-10s %5s KB  ' "$shape" "$(($(stat -c %s "$work/glyphary/user.reg") / 1024))"
  XDG_CONFIG_HOME=$work QT_QPA_PLATFORM=offscreen /usr/bin/time -f '%e s, %M KB at most' \
    "$build/tools/glyphary_screenshot" "$work/shot.png" 2>&1 | tail -1
done
