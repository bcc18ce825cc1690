// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A reference compositor for tests, written apart from the program's raster: it decodes an icon
// image from its stored bytes by the plain rules of the format and composes it over a colour as
// an icon is meant to look: a 32-bit image with any alpha other than 0 blended with its alpha,
// rounded to nearest, its mask unused; every other image (a 32-bit one with all alpha 0
// included) opaque, with the background wherever the AND mask has a 1 bit. A 32-bit image
// stored without its mask counts as masked where alpha is 0.
#include "platform/gdi/Gdi.h"
#include "support/IcoBuilder.h"

#include <array>
#include <vector>

namespace glyx::test {

using Rgb = std::array<std::uint8_t, 3>; // red, green, blue

struct RgbPicture {
  int Width = 0;
  int Height = 0;
  std::vector<Rgb> Pixels; // rows top-down
  Rgb At(int X, int Y) const { return Pixels[std::size_t(Y) * std::size_t(Width) + X]; }
};

// A bitmap image as an icon file stores it (header with twice the height, colour table, colour
// pixels, AND mask), composed over Background.
RgbPicture ComposeBitmapImage(const Bytes &Image, Rgb Background);
// Straight-alpha RGBA pixels (rows top-down) composed over Background.
RgbPicture ComposeRgba(int Width, int Height, const Bytes &Rgba, Rgb Background);
// The pixels of a bitmap (any depth the raster holds) as they stand.
RgbPicture ReadBitmap(HBITMAP Bitmap);
// The largest difference of one channel between two pictures of the same size (256 when the
// sizes differ).
int MaxChannelDifference(const RgbPicture &A, const RgbPicture &B);

} // namespace glyx::test
