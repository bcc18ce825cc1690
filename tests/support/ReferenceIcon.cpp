// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/ReferenceIcon.h"

#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/PixelFormats.h"

#include <algorithm>
#include <cstdlib>

namespace glyx::test {

namespace {

std::uint32_t Le(const Bytes &Data, std::size_t At, int Count) {
  std::uint32_t value = 0;
  for (int i = Count - 1; i >= 0; --i)
    value = value << 8 | Data.at(At + i);
  return value;
}

// Blends Color over Background with rounding: alpha 128 over 0 gives (128 * 255 + 127) / 255 =
// 128.
std::uint8_t Over(int Alpha, int Color, int Background) {
  return static_cast<std::uint8_t>((Alpha * Color + (255 - Alpha) * Background + 127) / 255);
}

// Widens 5 bits to 8 with rounding: 16 gives 4080 / 31 = 131 remainder 19, and since 19 * 2 >= 31
// it rounds to 132.
std::uint8_t Widen5(std::uint32_t V) {
  return static_cast<std::uint8_t>(V * 255 / 31 + ((V * 255 % 31) * 2 >= 31 ? 1 : 0));
}

} // namespace

RgbPicture ComposeBitmapImage(const Bytes &Image, Rgb Background) {
  RgbPicture out;
  out.Width = static_cast<int>(Le(Image, 4, 4));
  // The stored height covers both the colour image and the mask, hence the halving.
  out.Height = static_cast<int>(Le(Image, 8, 4)) / 2;
  const int bpp = static_cast<int>(Le(Image, 14, 2));
  // Only images of 8 bits or fewer carry a palette. It is taken as 1 << bpp four-byte entries
  // after the 40-byte header.
  const std::size_t colors = bpp <= 8 ? std::size_t{1} << bpp : 0;
  const std::size_t xorAt = 40 + 4 * colors;
  // Rows of both images are padded to 32 bits. A 5-pixel row at 4 bits takes 20 bits, stored as 4
  // bytes, and so does its mask row.
  const std::size_t xorRow = std::size_t((out.Width * bpp + 31) / 32 * 4);
  const std::size_t andAt = xorAt + xorRow * out.Height;
  const std::size_t andRow = std::size_t((out.Width + 31) / 32 * 4);
  out.Pixels.resize(std::size_t(out.Width) * out.Height);
  // A 32-bit image with any alpha is drawn by its alpha alone; one whose alpha is all 0 is opaque
  // and, where its mask is set, XORs its colour with the background. An image stored without a
  // mask has one where alpha is 0.
  bool alphaDecides = false;
  for (std::size_t at = xorAt + 3; bpp == 32 && at < andAt; at += 4)
    alphaDecides = alphaDecides || Image.at(at) != 0;
  // The mask counts as stored only when the image is long enough to hold all of it.
  const bool maskStored = Image.size() >= andAt + andRow * out.Height;
  for (int y = 0; y < out.Height; ++y) {
    const int stored = out.Height - 1 - y; // rows are stored bottom-up
    for (int x = 0; x < out.Width; ++x) {
      const std::size_t row = xorAt + stored * xorRow;
      int r = 0, g = 0, b = 0, a = 255;
      if (bpp <= 8) {
        const std::size_t bit = std::size_t(x) * bpp;
        // Pixels are packed from the high bits: at 4 bits, pixel 1 shifts by 8 - 4 - 4 = 0 and
        // keeps the low nibble.
        const int index = Image.at(row + bit / 8) >> (8 - bpp - bit % 8) & ((1 << bpp) - 1);
        b = Image.at(40 + 4 * index);
        g = Image.at(41 + 4 * index);
        r = Image.at(42 + 4 * index);
      } else if (bpp == 16) {
        // Blue sits in the low 5 bits, then green, then red.
        const std::uint32_t v = Le(Image, row + 2 * x, 2);
        b = Widen5(v & 31);
        g = Widen5(v >> 5 & 31);
        r = Widen5(v >> 10 & 31);
      } else {
        const std::size_t at = row + std::size_t(x) * (bpp / 8);
        b = Image.at(at);
        g = Image.at(at + 1);
        r = Image.at(at + 2);
        if (bpp == 32)
          a = Image.at(at + 3);
      }
      const bool masked =
          maskStored ? (Image.at(andAt + stored * andRow + x / 8) & (0x80 >> (x % 8))) : a == 0;
      if (bpp == 32 && !alphaDecides && masked) {
        out.Pixels[std::size_t(y) * out.Width + x] = {std::uint8_t(r ^ Background[0]),
                                                      std::uint8_t(g ^ Background[1]),
                                                      std::uint8_t(b ^ Background[2])};
        continue;
      }
      // Outside that case the mask alone decides, so a masked palette or 24-bit pixel shows only
      // the background.
      if (!alphaDecides)
        a = masked ? 0 : 255;
      const Rgb pixel = {Over(a, r, Background[0]), Over(a, g, Background[1]),
                         Over(a, b, Background[2])};
      out.Pixels[std::size_t(y) * out.Width + x] = pixel;
    }
  }
  return out;
}

RgbPicture ComposeRgba(int Width, int Height, const Bytes &Rgba, Rgb Background) {
  RgbPicture out{Width, Height, {}};
  // Pixels run red, green, blue, alpha. A trailing partial pixel is dropped, and Width and Height
  // are not checked against the data.
  for (std::size_t i = 0; i + 3 < Rgba.size(); i += 4)
    out.Pixels.push_back({Over(Rgba[i + 3], Rgba[i], Background[0]),
                          Over(Rgba[i + 3], Rgba[i + 1], Background[1]),
                          Over(Rgba[i + 3], Rgba[i + 2], Background[2])});
  return out;
}

RgbPicture ReadBitmap(HBITMAP Bitmap) {
  RgbPicture out;
  const auto *bitmap = GdiLookup<GdiBitmap>(Bitmap);
  // A handle that does not resolve to a bitmap gives an empty picture.
  if (!bitmap)
    return out;
  const PixelLayout pixels = bitmap->Pixels();
  out.Width = pixels.Width;
  out.Height = pixels.Height;
  std::vector<BgrxPixel> row(static_cast<std::size_t>(pixels.Width));
  for (int y = 0; y < pixels.Height; ++y) {
    ReadPixels(pixels, 0, y, pixels.Width, row.data());
    for (const BgrxPixel p : row)
      out.Pixels.push_back({static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                            static_cast<std::uint8_t>(p)});
  }
  return out;
}

int MaxChannelDifference(const RgbPicture &A, const RgbPicture &B) {
  if (A.Width != B.Width || A.Height != B.Height || A.Pixels.size() != B.Pixels.size())
    return 256;
  int worst = 0;
  for (std::size_t i = 0; i < A.Pixels.size(); ++i)
    for (int c = 0; c < 3; ++c)
      worst = std::max(worst, std::abs(int(A.Pixels[i][c]) - int(B.Pixels[i][c])));
  return worst;
}

} // namespace glyx::test
