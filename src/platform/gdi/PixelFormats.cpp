// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/gdi/PixelFormats.h"

#include <array>
#include <cstring>
#include <limits>

namespace glyx {

namespace {

// Each cube level is a multiple of 51, so six levels span 0 to 255; 6 x 6 x 6 gives the 216 cube
// colours, and the 40 greys follow them from index 216 on.
constexpr int CubeStep = 51;
constexpr int CubeColors = 216;
constexpr int Greys = 40;

// Repeats a channel's top bits in its low bits so that 0..31 covers 0..255: 31 gives 248 | 7 =
// 255, and 16 gives 128 | 4 = 132.
std::uint8_t Widen5(std::uint32_t V) {
  return static_cast<std::uint8_t>(V << 3 | V >> 2);
}
// The same for 6 bits: 63 gives 252 | 3 = 255.
std::uint8_t Widen6(std::uint32_t V) {
  return static_cast<std::uint8_t>(V << 2 | V >> 4);
}
// BgrxPixel keeps blue in the low byte, then green, then red.
std::uint8_t Blue(BgrxPixel P) {
  return static_cast<std::uint8_t>(P);
}
std::uint8_t Green(BgrxPixel P) {
  return static_cast<std::uint8_t>(P >> 8);
}
std::uint8_t Red(BgrxPixel P) {
  return static_cast<std::uint8_t>(P >> 16);
}

// Squared distance over blue, green and red; the fourth byte plays no part.
int Distance(const RGBQUAD &C, BgrxPixel P) {
  const int b = C.rgbBlue - Blue(P), g = C.rgbGreen - Green(P), r = C.rgbRed - Red(P);
  return b * b + g * g + r * r;
}

// Nearest entry of the fixed 256-colour palette: the nearest cube colour or the nearest grey.
std::uint32_t NearestFixedIndex(BgrxPixel P) {
  // Rounds each channel to its nearest cube level (200 gives (200 + 25) / 51 = 4, level 204),
  // takes the grey nearest the rounded channel mean, and keeps whichever of the two is closer, the
  // cube on a tie. For (128, 128, 128) the cube entry is 129 at 153, distance 1875; the mean 128
  // gives grey (4992 + 127) / 255 = 20, value 131, distance 27, so the result is 236.
  const auto level = [](int V) { return (V + CubeStep / 2) / CubeStep; };
  const std::uint32_t cube = 36 * level(Red(P)) + 6 * level(Green(P)) + level(Blue(P));
  const int mean = (Red(P) + Green(P) + Blue(P) + 1) / 3;
  const std::uint32_t grey = CubeColors + (mean * (Greys - 1) + 127) / 255;
  const auto &colors = FixedPalette256();
  return Distance(colors[grey], P) < Distance(colors[cube], P) ? grey : cube;
}

// Turns a value from ReadRawPixels into a B, G, R, X word; 5-6-5 holds red in bits 11 to 15 and
// green in six bits, and 5-5-5 ignores bit 15.
BgrxPixel DecodeRaw(const PixelLayout &Layout, std::uint32_t Raw) {
  switch (Layout.BitCount) {
  case 16:
    if (Layout.Rgb565)
      return MakeBgrx(Widen5(Raw & 31), Widen6(Raw >> 5 & 63), Widen5(Raw >> 11 & 31));
    return MakeBgrx(Widen5(Raw & 31), Widen5(Raw >> 5 & 31), Widen5(Raw >> 10 & 31));
  case 24:
    // The fourth byte is cleared at 24 bits; 32-bit words keep theirs as alpha.
    return Raw & 0xFFFFFF;
  case 32:
    return Raw;
  default: {
    const auto &colors = *Layout.Colors;
    // An index past the colour table reads as black.
    if (Raw >= colors.size())
      return 0;
    const RGBQUAD &c = colors[Raw];
    return MakeBgrx(c.rgbBlue, c.rgbGreen, c.rgbRed);
  }
  }
}

// The reverse of DecodeRaw: 16-bit writing keeps the top 5 or 6 bits of each channel, so a value
// read from a 16-bit pixel writes back unchanged.
std::uint32_t EncodeRaw(const PixelLayout &Layout, BgrxPixel P) {
  switch (Layout.BitCount) {
  case 16:
    if (Layout.Rgb565)
      return std::uint32_t(Red(P) >> 3) << 11 | std::uint32_t(Green(P) >> 2) << 5 | Blue(P) >> 3;
    return std::uint32_t(Red(P) >> 3) << 10 | std::uint32_t(Green(P) >> 3) << 5 | Blue(P) >> 3;
  case 24:
    return P & 0xFFFFFF;
  case 32:
    return P;
  default:
    // Only the fixed palette itself, found by address, takes the arithmetic shortcut; any other
    // table, even one with equal entries, is searched entry by entry.
    if (Layout.Colors == &FixedPalette256())
      return NearestFixedIndex(P);
    return NearestColorIndex(*Layout.Colors, P);
  }
}

} // namespace

// 24- and 32-bit layouts match on depth alone; indexed layouts need the same table by address or
// by contents, so both Colors must be set.
bool PixelLayout::SameFormat(const PixelLayout &Other) const {
  if (BitCount != Other.BitCount)
    return false;
  if (BitCount == 16)
    return Rgb565 == Other.Rgb565;
  if (BitCount <= 8)
    return Colors == Other.Colors || *Colors == *Other.Colors;
  return true;
}

void ReadRawPixels(const PixelLayout &Layout, int X, int Y, int Count, std::uint32_t *Out) {
  const std::uint8_t *row = Layout.Row(Y);
  switch (Layout.BitCount) {
  case 32:
    // 32-bit rows already hold B, G, R, X words and are copied whole.
    std::memcpy(Out, row + 4 * std::size_t(X), 4 * std::size_t(Count));
    return;
  case 24:
    // Three bytes B, G, R per pixel; the word gets 0 as its fourth byte.
    for (int i = 0; i < Count; ++i) {
      const std::uint8_t *p = row + 3 * std::size_t(X + i);
      Out[i] = MakeBgrx(p[0], p[1], p[2]);
    }
    return;
  case 16:
    for (int i = 0; i < Count; ++i) {
      const std::uint8_t *p = row + 2 * std::size_t(X + i);
      // The 16-bit word is assembled little-endian, as stored.
      Out[i] = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
    }
    return;
  default: {
    // Indexed pixels fill each byte from its high bit: at 4 bits pixel 3 starts at bit 12, in byte
    // 1 with shift 8 - 4 - 4 = 0, the low nibble; at 1 bit pixel 0 has shift 7.
    const int bits = Layout.BitCount, mask = (1 << bits) - 1;
    for (std::size_t bit = std::size_t(X) * bits, end = bit + std::size_t(Count) * bits; bit < end;
         bit += bits)
      *Out++ = row[bit >> 3] >> (8 - bits - (bit & 7)) & mask;
  }
  }
}

void WriteRawPixels(const PixelLayout &Layout, int X, int Y, int Count, const std::uint32_t *In) {
  std::uint8_t *row = Layout.Row(Y);
  switch (Layout.BitCount) {
  case 32:
    std::memcpy(row + 4 * std::size_t(X), In, 4 * std::size_t(Count));
    return;
  case 24:
    for (int i = 0; i < Count; ++i) {
      std::uint8_t *p = row + 3 * std::size_t(X + i);
      p[0] = Blue(In[i]);
      p[1] = Green(In[i]);
      p[2] = Red(In[i]);
    }
    return;
  case 16:
    for (int i = 0; i < Count; ++i) {
      std::uint8_t *p = row + 2 * std::size_t(X + i);
      p[0] = static_cast<std::uint8_t>(In[i]);
      p[1] = static_cast<std::uint8_t>(In[i] >> 8);
    }
    return;
  default: {
    const int bits = Layout.BitCount, mask = (1 << bits) - 1;
    for (std::size_t bit = std::size_t(X) * bits, end = bit + std::size_t(Count) * bits; bit < end;
         bit += bits) {
      // Only this pixel's bits are cleared and set, so the other pixels that share the byte keep
      // their values.
      const int shift = 8 - bits - int(bit & 7);
      std::uint8_t &byte = row[bit >> 3];
      byte = static_cast<std::uint8_t>((byte & ~(mask << shift)) | (*In++ & mask) << shift);
    }
  }
  }
}

void ReadPixels(const PixelLayout &Layout, int X, int Y, int Count, BgrxPixel *Out) {
  // The raw values are read into Out and decoded in place; 32-bit words need no decoding.
  ReadRawPixels(Layout, X, Y, Count, Out);
  if (Layout.BitCount != 32)
    for (int i = 0; i < Count; ++i)
      Out[i] = DecodeRaw(Layout, Out[i]);
}

void WritePixels(const PixelLayout &Layout, int X, int Y, int Count, const BgrxPixel *In) {
  if (Layout.BitCount == 32) {
    WriteRawPixels(Layout, X, Y, Count, In);
    return;
  }
  // Encodes in stack chunks of 256 pixels, so long rows need no heap buffer; each chunk is written
  // at X + done.
  constexpr int Chunk = 256;
  std::array<std::uint32_t, Chunk> raw;
  for (int done = 0; done < Count; done += Chunk) {
    const int n = std::min(Chunk, Count - done);
    for (int i = 0; i < n; ++i)
      raw[i] = EncodeRaw(Layout, In[done + i]);
    WriteRawPixels(Layout, X + done, Y, n, raw.data());
  }
}

void CopyPixelBlock(const PixelLayout &Source, int SourceX, int SourceY, const PixelLayout &Dest,
                    int DestX, int DestY, int Width, int Height) {
  if (Width <= 0 || Height <= 0)
    return;
  const bool raw = Source.SameFormat(Dest);
  const int bits = Source.BitCount;
  // Whole bytes of the same format move as they are; a last partial byte goes pixel by pixel.
  if (raw && std::int64_t{SourceX} * bits % 8 == 0 && std::int64_t{DestX} * bits % 8 == 0) {
    // At 4 bits and width 5: wholeBytes 20 / 8 = 2 and wholePixels 16 / 4 = 4, leaving one pixel
    // for the tail. The tail has fewer than 8 pixels (at most 7, at 1 bit), which fits tail, and
    // is empty from 16 bits up.
    const std::size_t wholeBytes = std::size_t(Width) * bits / 8;
    const int wholePixels = static_cast<int>(wholeBytes * 8 / bits);
    std::uint32_t tail[8];
    for (int y = 0; y < Height; ++y) {
      std::memcpy(Dest.Row(DestY + y) + std::size_t(DestX) * bits / 8,
                  Source.Row(SourceY + y) + std::size_t(SourceX) * bits / 8, wholeBytes);
      if (wholePixels < Width) {
        ReadRawPixels(Source, SourceX + wholePixels, SourceY + y, Width - wholePixels, tail);
        WriteRawPixels(Dest, DestX + wholePixels, DestY + y, Width - wholePixels, tail);
      }
    }
    return;
  }
  // Unaligned blocks of one format copy stored values row by row; differing formats pass through
  // B, G, R, X words and are encoded for Dest.
  std::vector<std::uint32_t> row(static_cast<std::size_t>(Width));
  for (int y = 0; y < Height; ++y) {
    if (raw) {
      ReadRawPixels(Source, SourceX, SourceY + y, Width, row.data());
      WriteRawPixels(Dest, DestX, DestY + y, Width, row.data());
    } else {
      ReadPixels(Source, SourceX, SourceY + y, Width, row.data());
      WritePixels(Dest, DestX, DestY + y, Width, row.data());
    }
  }
}

const std::vector<RGBQUAD> &MonochromePalette() {
  static const std::vector<RGBQUAD> colors = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  return colors;
}

const std::vector<RGBQUAD> &Vga16Palette() {
  // Blue, green, red.
  static const std::vector<RGBQUAD> colors = {
      {0, 0, 0, 0},       {0, 0, 128, 0},   {0, 128, 0, 0},   {0, 128, 128, 0},
      {128, 0, 0, 0},     {128, 0, 128, 0}, {128, 128, 0, 0}, {192, 192, 192, 0},
      {128, 128, 128, 0}, {0, 0, 255, 0},   {0, 255, 0, 0},   {0, 255, 255, 0},
      {255, 0, 0, 0},     {255, 0, 255, 0}, {255, 255, 0, 0}, {255, 255, 255, 0}};
  return colors;
}

const std::vector<RGBQUAD> &FixedPalette256() {
  // Built once on first use; red is the outer loop, so entry 36 x r + 6 x g + b is the cube colour
  // that NearestFixedIndex computes.
  static const std::vector<RGBQUAD> colors = [] {
    std::vector<RGBQUAD> table;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          table.push_back({std::uint8_t(b * CubeStep), std::uint8_t(g * CubeStep),
                           std::uint8_t(r * CubeStep), 0});
    for (int k = 0; k < Greys; ++k) {
      // k x 255 / 39 rounded: k = 20 gives (5100 + 19) / 39 = 131.
      const auto v = static_cast<std::uint8_t>((k * 255 + (Greys - 1) / 2) / (Greys - 1));
      table.push_back({v, v, v, 0});
    }
    return table;
  }();
  return colors;
}

const std::vector<RGBQUAD> &StandardPalette(int BitCount) {
  // Depths above 8 bits, and any other, get this shared empty table.
  static const std::vector<RGBQUAD> none;
  switch (BitCount) {
  case 1:
    return MonochromePalette();
  case 4:
    return Vga16Palette();
  case 8:
    return FixedPalette256();
  default:
    return none;
  }
}

std::uint32_t NearestColorIndex(const std::vector<RGBQUAD> &Colors, BgrxPixel Color) {
  std::uint32_t best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < Colors.size(); ++i) {
    const int d = Distance(Colors[i], Color);
    // Strict less-than keeps the first of equal entries; an empty table leaves 0.
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<std::uint32_t>(i);
    }
  }
  return best;
}

} // namespace glyx
