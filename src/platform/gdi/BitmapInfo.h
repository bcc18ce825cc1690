// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading and writing the little-endian byte form of bitmap headers and colour tables, and the
// file header in front of them in a .bmp file.
#include "platform/gdi/Gdi.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"

#include <cstdint>
#include <vector>

namespace glyx {

// "BM", the file size, two reserved words and the offset of the pixels.
constexpr std::size_t BitmapFileHeaderSize = 14;

// Reads the 40 bytes of a BITMAPINFOHEADER (the size field is taken as it stands).
BITMAPINFOHEADER ReadBitmapInfoHeader(ByteReader &Reader);
// Reads Count colour-table entries of 4 bytes (blue, green, red, reserved).
std::vector<RGBQUAD> ReadColorTable(ByteReader &Reader, std::size_t Count);

// Appends the 40 header bytes followed by 4 bytes per colour-table entry.
void WriteBitmapInfo(ByteWriter &Writer, const BITMAPINFO &Info);
// The bytes WriteBitmapInfo appends, on their own.
std::vector<std::uint8_t> BitmapInfoBytes(const BITMAPINFO &Info);
// Appends the file header of a .bmp file of FileSize bytes whose pixels start at PixelOffset.
void WriteBitmapFileHeader(ByteWriter &Writer, std::uint32_t FileSize, std::uint32_t PixelOffset);

} // namespace glyx
