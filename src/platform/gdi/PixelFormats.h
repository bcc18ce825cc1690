// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Pixel formats of the software raster and the conversions between them.
//
// Every conversion passes through one 32-bit word per pixel, blue in the low byte, then green,
// red, and a fourth byte that 32-bit pixels keep (their alpha) and every other depth reads as 0.
//
// 16-bit pixels are 5-5-5 in DIBs and 5-6-5 in device bitmaps; reading widens a 5- or 6-bit
// channel by repeating its top bits (31 becomes 255), writing keeps the top bits of each channel.
// Indexed pixels (1, 4, 8 bits) read their colour-table entry; writing picks the nearest entry
// (least squared distance over blue, green and red; the first of equals).
//
// The colour tables the raster makes itself, for device bitmaps and for DIBs it is asked to
// describe, are fixed:
// - 1 bit: black, white.
// - 4 bits: the 16 colours of the VGA: black, maroon, green, olive, navy, purple, teal, silver,
//   grey, red, lime, yellow, blue, fuchsia, aqua, white.
// - 8 bits: the 216 colours of the 6 x 6 x 6 cube with levels 0, 51, 102, 153, 204, 255 at
//   index 36 x red + 6 x green + blue (levels counted 0 to 5), then 40 greys from black to white
//   (grey k of 0 to 39 is k x 255 / 39, rounded). An 8-bit display uses this palette.
#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <vector>

namespace glyx {

using BgrxPixel = std::uint32_t;

constexpr BgrxPixel MakeBgrx(std::uint8_t B, std::uint8_t G, std::uint8_t R, std::uint8_t X = 0) {
  return BgrxPixel{B} | BgrxPixel{G} << 8 | BgrxPixel{R} << 16 | BgrxPixel{X} << 24;
}

// Whether the raster stores pixels of this many bits: 1, 4, 8, 16, 24 or 32.
constexpr bool IsRasterBitCount(int BitCount) {
  return BitCount == 1 || BitCount == 4 || BitCount == 8 || BitCount == 16 || BitCount == 24 ||
         BitCount == 32;
}

// Where the pixels of one bitmap lie and how they are stored.
struct PixelLayout {
  std::uint8_t *Bits = nullptr; // first byte of the top image row
  std::int64_t Stride = 0;      // from one image row to the next one down; negative when bottom-up
  int Width = 0;
  int Height = 0;
  int BitCount = 0; // 1, 4, 8, 16, 24 or 32
  bool Rgb565 = false;
  const std::vector<RGBQUAD> *Colors = nullptr; // the colour table of indexed pixels

  std::uint8_t *Row(int Y) const { return Bits + Y * Stride; }
  // Same storage of a pixel value: depth, 16-bit layout and colour table.
  bool SameFormat(const PixelLayout &Other) const;
};

// Count pixels of image row Y from column X as stored (indices, packed 16-bit words, ...), and
// back. The caller keeps X, Y and Count inside the bitmap.
void ReadRawPixels(const PixelLayout &Layout, int X, int Y, int Count, std::uint32_t *Out);
void WriteRawPixels(const PixelLayout &Layout, int X, int Y, int Count, const std::uint32_t *In);
// The same pixels as B, G, R, X words.
void ReadPixels(const PixelLayout &Layout, int X, int Y, int Count, BgrxPixel *Out);
void WritePixels(const PixelLayout &Layout, int X, int Y, int Count, const BgrxPixel *In);

// The colour tables described above; StandardPalette gives the one of a depth up to 8 bits and
// an empty table above.
const std::vector<RGBQUAD> &MonochromePalette();
const std::vector<RGBQUAD> &Vga16Palette();
const std::vector<RGBQUAD> &FixedPalette256();
const std::vector<RGBQUAD> &StandardPalette(int BitCount);
// The entry of Colors nearest to a colour (0 for an empty table).
std::uint32_t NearestColorIndex(const std::vector<RGBQUAD> &Colors, BgrxPixel Color);

// One channel of a straight-alpha source with alpha A drawn over a destination channel.
constexpr std::uint8_t BlendChannel(std::uint32_t A, std::uint32_t Source, std::uint32_t Dest) {
  return static_cast<std::uint8_t>(((A + 1) * Source + (256 - A) * Dest) >> 8);
}

} // namespace glyx

namespace glyx {

// Copies a Width x Height block from (SourceX, SourceY) to (DestX, DestY), converting the pixels
// when the formats differ. The caller keeps both blocks inside their bitmaps.
void CopyPixelBlock(const PixelLayout &Source, int SourceX, int SourceY, const PixelLayout &Dest,
                    int DestX, int DestY, int Width, int Height);

} // namespace glyx
