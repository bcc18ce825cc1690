// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/graphics/Resample.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace glyx {
namespace {

using Pixel = std::array<std::uint8_t, 4>;

// Fills rows of Width * 4 bytes one pixel after another, so Pixels lists the picture row by row
// from the top; At reads the same rows back through ScanLine.
TPngImage Picture(int Width, int Height, const std::vector<Pixel> &Pixels) {
  TPngImage picture;
  picture.SetSize(Width, Height);
  for (std::size_t i = 0; i < Pixels.size(); ++i)
    std::copy(Pixels[i].begin(), Pixels[i].end(), picture.Pixels().begin() + long(i) * 4);
  return picture;
}

Pixel At(const TPngImage &Picture, int X, int Y) {
  const std::uint8_t *p = Picture.ScanLine(Y) + std::size_t(X) * 4;
  return {p[0], p[1], p[2], p[3]};
}

const Pixel Red = {255, 0, 0, 255};
const Pixel White = {255, 255, 255, 255};
const Pixel Black = {0, 0, 0, 255};
const Pixel Clear = {0, 0, 0, 0};

// Two by one to six by three is a factor of three each way, so output column x shows source column
// x / 3 on every row.
TEST(Resample, AWholeFactorCopiesEveryPixelIntoABlock) {
  const TPngImage source = Picture(2, 1, {Red, {10, 20, 30, 40}});
  const TPngImage large = Resample(source, 6, 3);
  ASSERT_EQ(large.Width(), 6);
  ASSERT_EQ(large.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(At(large, x, y), At(source, x / 3, 0)) << x << "," << y;
}

TEST(Resample, SmallerAveragesTheCoveredAreaWeightedByAlpha) {
  // Transparent black beside red: the colour stays red, only the alpha falls.
  const TPngImage edge = Resample(Picture(2, 2, {Red, Clear, Red, Clear}), 1, 1);
  // Alpha averages to (255 + 0 + 255 + 0) / 4 = 127.5, rounded to 128, while the colour, weighted
  // by alpha, takes all its weight from red.
  EXPECT_EQ(At(edge, 0, 0), (Pixel{255, 0, 0, 128}));
  // Opaque pixels average plainly.
  EXPECT_EQ(At(Resample(Picture(2, 1, {Black, White}), 1, 1), 0, 0), (Pixel{128, 128, 128, 255}));
  // Three to two: the middle pixel counts half for each side.
  const TPngImage thirds = Resample(Picture(3, 1, {Black, White, White}), 2, 1);
  // The left output pixel covers 1.5 source pixels, all of Black and half of White, so (0 + 0.5 *
  // 255) / 1.5 = 85.
  EXPECT_EQ(At(thirds, 0, 0), (Pixel{85, 85, 85, 255}));
  EXPECT_EQ(At(thirds, 1, 0), White);
  // Wholly transparent areas stay transparent black.
  EXPECT_EQ(At(Resample(Picture(2, 2, {Clear, Clear, Clear, Clear}), 1, 1), 0, 0), Clear);
}

// The expected values match sampling at source position (x + 0.5) * 2 / 5 - 0.5, clamped to the
// source: x = 0 gives -0.3 and holds 0, x = 1 gives 0.1 and 20, x = 2 gives 0.5 and 100.
TEST(Resample, LargerByAFractionInterpolatesBetweenNeighbours) {
  // Two to five: the outer pixels hold their neighbour's value, the inner ones blend.
  const TPngImage wide = Resample(Picture(2, 1, {Black, {200, 200, 200, 255}}), 5, 1);
  const std::uint8_t expected[] = {0, 20, 100, 180, 200};
  for (int x = 0; x < 5; ++x)
    EXPECT_EQ(At(wide, x, 0)[0], expected[x]) << x;
}

TEST(Resample, APlainColourStaysPlainAtAnySize) {
  const Pixel colour = {12, 200, 99, 77};
  const TPngImage source = Picture(7, 5, std::vector<Pixel>(35, colour));
  // The sizes mix shrinking, whole and fractional enlarging, one pixel and the source's own size;
  // the colour is partly transparent, so weighting by alpha must not shift it.
  const int sizes[][2] = {{3, 11}, {1, 1}, {14, 10}, {9, 4}, {7, 5}, {100, 2}};
  for (const auto &size : sizes) {
    const TPngImage out = Resample(source, size[0], size[1]);
    ASSERT_EQ(out.Width(), size[0]);
    ASSERT_EQ(out.Height(), size[1]);
    for (int y = 0; y < out.Height(); ++y)
      for (int x = 0; x < out.Width(); ++x)
        ASSERT_EQ(At(out, x, y), colour) << size[0] << "x" << size[1] << " at " << x << "," << y;
  }
}

TEST(Resample, NoPixelsGiveAnEmptyPicture) {
  // An empty source and a target width of zero both give a result that reports Empty.
  EXPECT_TRUE(Resample(TPngImage(), 4, 4).Empty());
  EXPECT_TRUE(Resample(Picture(2, 2, {Red, Red, Red, Red}), 0, 3).Empty());
}

} // namespace
} // namespace glyx
