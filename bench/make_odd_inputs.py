#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Writes the inputs whose size in memory, time or output could grow far beyond the file's own
size: files that name one small image or one entry list from many places.

  wide.ani        262,144 frames, each an icon of 10 entries naming one 1 x 1 PNG (~63 MB)
  many.dll        1,048,560 resources of 16 types (~34 MB), just below the most a module may hold
  toomany.dll     1,310,700 resources of 20 types (~42 MB), refused
  widegroup.dll   one icon group of 65,535 entries, each its own icon (~3 MB)
  shared.dll      65,535 icon groups sharing one list of 18,600 entries naming one image (~1 MB)

Usage: make_odd_inputs.py FOLDER
"""
import struct
import sys
import zlib
from pathlib import Path

RT_ICON, RT_RCDATA, RT_GROUP_ICON = 3, 10, 14


def png_1x1():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"\0\xff\0\0\xff")) + chunk(b"IEND", b""))


def bitmap_1x1():
    """A 1 x 1, 32-bit icon image: header, one pixel, one mask row."""
    return struct.pack("<IiiHHIIiiII", 40, 1, 2, 1, 32, 0, 8, 0, 0, 0, 0) + b"\0\0\xff\xff" + b"\0" * 4


def wide_ani(path):
    png = png_1x1()
    entries = 10
    ico = struct.pack("<HHH", 0, 1, entries)
    for _ in range(entries):
        ico += struct.pack("<BBBBHHII", 1, 1, 0, 0, 1, 32, len(png), 6 + 16 * entries)
    ico += png
    if len(ico) % 2:
        ico += b"\0"
    frames = 1 << 18
    icon = b"icon" + struct.pack("<I", len(ico)) + ico
    fram = b"fram" + icon * frames
    anih = struct.pack("<9I", 36, frames, frames, 0, 0, 0, 0, 6, 1)
    body = b"ACON" + b"anih" + struct.pack("<I", 36) + anih + b"LIST" + struct.pack("<I", len(fram)) + fram
    path.write_bytes(b"RIFF" + struct.pack("<I", len(body)) + body)


class Rsrc:
    """A resource section laid out by hand: directories, entries and data at chosen offsets."""

    def __init__(self):
        self.data = bytearray()

    def put(self, blob):
        at = len(self.data)
        self.data += blob
        while len(self.data) % 4:
            self.data += b"\0"
        return at

    def directory(self, entries):
        """entries: (id, offset, is_directory); returns the directory's offset."""
        blob = struct.pack("<IIHHHH", 0, 0, 0, 0, 0, len(entries))
        for ident, offset, is_dir in entries:
            blob += struct.pack("<II", ident, offset | (0x80000000 if is_dir else 0))
        return self.put(blob)

    def reserve_directory(self, count):
        at = self.put(b"\0" * (16 + 8 * count))
        return at

    def fill_directory(self, at, entries):
        blob = struct.pack("<IIHHHH", 0, 0, 0, 0, 0, len(entries))
        for ident, offset, is_dir in entries:
            blob += struct.pack("<II", ident, offset | (0x80000000 if is_dir else 0))
        self.data[at:at + len(blob)] = blob


RVA = 0x1000


def data_entry(rsrc, blob):
    return rsrc.put(struct.pack("<IIII", RVA + rsrc.put(blob), len(blob), 0, 0))


def pe(path, rsrc):
    raw = bytes(rsrc.data)
    raw_size = (len(raw) + 0x1FF) & ~0x1FF
    image = (RVA + len(raw) + 0xFFF) & ~0xFFF
    dos = b"MZ" + b"\0" * 58 + struct.pack("<I", 0x40)
    coff = struct.pack("<HHIIIHH", 0x14C, 1, 0, 0, 0, 0xE0, 0x0102)
    opt = struct.pack("<HBBIIIIIIIIIHHHHHHIIIIHHIIIIII", 0x10B, 14, 0, 0, raw_size, 0, 0, 0, RVA,
                      0x400000, 0x1000, 0x200, 6, 0, 0, 0, 6, 0, 0, image, 0x200, 0, 2, 0,
                      0x100000, 0x1000, 0x100000, 0x1000, 0, 16)
    dirs = [(0, 0)] * 16
    dirs[2] = (RVA, len(raw))
    opt += b"".join(struct.pack("<II", *d) for d in dirs)
    section = b".rsrc\0\0\0" + struct.pack("<IIIIIIHHI", len(raw), RVA, raw_size, 0x200, 0, 0, 0, 0,
                                           0x40000040)
    head = dos + b"PE\0\0" + coff + opt + section
    path.write_bytes(head + b"\0" * (0x200 - len(head)) + raw + b"\0" * (raw_size - len(raw)))


def many_resources(path, types):
    rsrc = Rsrc()
    root = rsrc.reserve_directory(types)
    shared = data_entry(rsrc, b"data")
    type_entries = []
    for t in range(types):
        names = [(n, rsrc.directory([(1033, shared, False)]), True) for n in range(1, 65536)]
        type_entries.append((100 + t, rsrc.directory(names), True))
    rsrc.fill_directory(root, type_entries)
    pe(path, rsrc)


def group(entries):
    """A group directory naming the icons (id, bytes)."""
    blob = struct.pack("<HHH", 0, 1, len(entries))
    for ident, size in entries:
        blob += struct.pack("<BBBBHHIH", 1, 1, 0, 0, 1, 32, size, ident)
    return blob


def wide_group(path):
    rsrc = Rsrc()
    root = rsrc.reserve_directory(2)
    image = bitmap_1x1()
    icons = [(n, rsrc.directory([(1033, data_entry(rsrc, image), False)]), True)
             for n in range(1, 65536)]
    icon_type = rsrc.directory(icons)
    group_lang = rsrc.directory([(1033, data_entry(rsrc, group([(n, len(image)) for n in range(1, 65536)])), False)])
    group_type = rsrc.directory([(1, group_lang, True)])
    rsrc.fill_directory(root, [(RT_ICON, icon_type, True), (RT_GROUP_ICON, group_type, True)])
    pe(path, rsrc)


def shared_groups(path):
    rsrc = Rsrc()
    root = rsrc.reserve_directory(2)
    image = bitmap_1x1()
    icon_type = rsrc.directory([(1, rsrc.directory([(1033, data_entry(rsrc, image), False)]), True)])
    shared_lang = rsrc.directory([(1033, data_entry(rsrc, group([(1, len(image))] * 18600)), False)])
    group_type = rsrc.directory([(n, shared_lang, True) for n in range(1, 65536)])
    rsrc.fill_directory(root, [(RT_ICON, icon_type, True), (RT_GROUP_ICON, group_type, True)])
    pe(path, rsrc)


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    wide_ani(folder / "wide.ani")
    many_resources(folder / "many.dll", 16)
    many_resources(folder / "toomany.dll", 20)
    wide_group(folder / "widegroup.dll")
    shared_groups(folder / "shared.dll")


if __name__ == "__main__":
    main()
