// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/graphics/PngStream.h"

#include "platform/rtl/ByteReader.h"

#include <zlib.h>

#include <algorithm>
#include <string_view>

namespace glyx {

namespace {

// Thrown by the readers below when the stream ends early; they turn it into their answer.
struct ShortStream {};

// Each reader made here throws ShortStream on any read past the end of Png, so the functions below
// need one catch instead of a length check before every read.
ByteReader ReaderOf(std::span<const std::uint8_t> Png) {
  return ByteReader(Png, [] { throw ShortStream{}; });
}

bool TypeIs(std::span<const std::uint8_t> Type, std::string_view Name) {
  return std::string_view(reinterpret_cast<const char *>(Type.data()), Type.size()) == Name;
}

} // namespace

// Example: RGBA at depth 8 gives 4 x 8 = 32, and grey at depth 16 gives 16.
int PngBitsPerPixel(int Depth, int ColorType) {
  switch (ColorType) {
  case 0: // grey
  case 3: // palette
    return Depth;
  case 2: // RGB
    return 3 * Depth;
  case 4: // grey and alpha
    return 2 * Depth;
  case 6: // RGBA
    return 4 * Depth;
  default:
    return 0;
  }
}

std::optional<TPngHeader> ReadPngHeader(std::span<const std::uint8_t> Png) {
  constexpr std::uint32_t headerDataSize = 13;
  try {
    ByteReader reader = ReaderOf(Png);
    reader.Skip(PngSignature.size());
    if (reader.U32Be() != headerDataSize || !TypeIs(reader.Bytes(4), "IHDR"))
      return std::nullopt;
    TPngHeader header;
    header.Width = reader.U32Be();
    header.Height = reader.U32Be();
    // The depth gets its own statement because the order of function arguments is unspecified, and
    // the depth byte comes before the colour type byte.
    const int depth = reader.U8();
    header.Bpp = PngBitsPerPixel(depth, reader.U8());
    return header;
  } catch (const ShortStream &) {
    return std::nullopt;
  }
}

bool PngChunksIntact(std::span<const std::uint8_t> Png) {
  try {
    ByteReader reader = ReaderOf(Png);
    if (!std::ranges::equal(reader.Bytes(PngSignature.size()), PngSignature))
      return false;
    for (;;) {
      const std::uint32_t length = reader.U32Be();
      // The length is widened before 4 is added, so a length near 2^32 does not wrap in 32 bits. A
      // chunk that runs past the end makes Bytes throw.
      const auto typeAndData = reader.Bytes(4 + std::size_t{length});
      // The CRC covers the type and the data but not the length field.
      if (reader.U32Be() != ::crc32(0, typeAndData.data(), static_cast<uInt>(typeAndData.size())))
        return false;
      if (TypeIs(typeAndData.first(4), "IEND"))
        return true;
    }
  } catch (const ShortStream &) {
    // Reached by a chunk that overruns the stream, or by a stream that ends before any IEND.
    return false;
  }
}

} // namespace glyx
