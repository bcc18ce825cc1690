// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Bitmap files whose colours are bit fields (compression BI_BITFIELDS or BI_ALPHABITFIELDS):
// each channel is a mask over the 16- or 32-bit pixel value. Image editors write them for 16-bit
// pictures and for 32-bit ones with alpha (a BITMAPV4HEADER or BITMAPV5HEADER holds the masks).
// They are read into 32-bit B, G, R, A pixels.
#include "platform/gdi/Gdi.h"
#include "platform/rtl/ByteReader.h"

#include <cstdint>
#include <optional>
#include <span>

namespace glyx {

inline constexpr std::uint32_t BI_ALPHABITFIELDS = 6;

struct TBitFields {
  std::uint32_t Red = 0, Green = 0, Blue = 0, Alpha = 0; // no alpha mask: opaque
};

// The masks of a bitmap file's header, Header being the file from its info header on: inside
// a header of 52 bytes or more, else in the DWORDs that follow a 40-byte header. Nothing for a
// header of another compression; the reader's error for masks beyond the data.
std::optional<TBitFields> ReadBitFields(ByteReader Header, const BITMAPINFOHEADER &Info);
// Masks that can be read: pixels of 16 or 32 bits, and a mask for each colour.
bool Usable(const TBitFields &Fields, int BitCount);

// Converts Rows rows of Width bit-field pixels of BitCount bits (rows padded to 4 bytes) into
// 32-bit B, G, R, A rows at Target, in the same order.
void BitFieldsToBgra(const TBitFields &Fields, int BitCount, std::span<const std::uint8_t> Source,
                     int Width, int Rows, std::uint8_t *Target);

} // namespace glyx
