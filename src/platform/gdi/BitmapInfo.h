#pragma once
// Reading and writing the little-endian byte form of bitmap headers and colour tables.
#include "platform/gdi/Gdi.h"
#include "platform/rtl/ByteReader.h"

#include <cstdint>
#include <vector>

namespace glyx {

// Reads the 40 bytes of a BITMAPINFOHEADER (the size field is taken as it stands).
BITMAPINFOHEADER ReadBitmapInfoHeader(ByteReader &Reader);
// Reads Count colour-table entries of 4 bytes (blue, green, red, reserved).
std::vector<RGBQUAD> ReadColorTable(ByteReader &Reader, std::size_t Count);

// The 40 header bytes followed by 4 bytes per colour-table entry.
std::vector<std::uint8_t> BitmapInfoBytes(const BITMAPINFO &Info);

} // namespace glyx
