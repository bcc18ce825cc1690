// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture of a cursor for a nominal size: the image it is made from, how it is scaled, its
// hot spot, and pixels that Windows would invert.
#include "desktop/CursorImages.h"
#include "icons/KIcon.h"
#include "support/IcoBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace glyx {
namespace {

using test::Bytes;
using test::IcoBuilder;

void Append32(Bytes &Out, std::uint32_t Value) {
  for (int i = 0; i < 4; ++i)
    Out.push_back(std::uint8_t(Value >> (8 * i)));
}

// A 1-bit 8 x 8 cursor: rows 0-1 black (opaque), rows 2-3 inverting (mask and colour set), the
// rest clear.
Bytes OneBitCursor() {
  Bytes image;
  Append32(image, 40);
  Append32(image, 8);
  Append32(image, 16);
  image.insert(image.end(), {1, 0, 1, 0});
  image.resize(40, 0);
  Append32(image, 0x000000);         // black
  Append32(image, 0xFFFFFF);         // white
  for (int row = 7; row >= 0; --row) // bottom-up colour rows, padded to 4 bytes
    image.insert(image.end(), {std::uint8_t(row == 2 || row == 3 ? 0xFF : 0), 0, 0, 0});
  for (int row = 7; row >= 0; --row)
    image.insert(image.end(), {std::uint8_t(row < 2 ? 0 : 0xFF), 0, 0, 0});
  IcoBuilder ico;
  ico.Cursor().AddRaw(image, 8, 8, 1).HotSpot(1, 7);
  return ico.Build();
}

TEST(CursorPicture, InvertingPixelsBecomeBlackWithAWhiteOutline) {
  TKIcon cursor;
  test::LoadIcon(cursor, OneBitCursor());
  const TCursorPicture picture = CursorPictureForSize(cursor, 16); // 2 x
  const auto pixel = [&](int X, int Y) {
    const std::uint8_t *p = picture.Picture.ScanLine(Y) + 4 * X;
    return std::array<int, 4>{p[0], p[1], p[2], p[3]};
  };
  for (int x = 0; x < 16; ++x) {
    EXPECT_EQ(pixel(x, 0), (std::array<int, 4>{0, 0, 0, 255}));       // black stays
    EXPECT_EQ(pixel(x, 5), (std::array<int, 4>{0, 0, 0, 255}));       // inverting: black
    EXPECT_EQ(pixel(x, 8), (std::array<int, 4>{255, 255, 255, 255})); // its outline
    EXPECT_EQ(pixel(x, 12)[3], 0);                                    // clear stays clear
  }
  EXPECT_EQ(picture.HotSpot, (TPoint{3, 15}));
}

// Which image a size is made of, and how: smaller from the nearest larger, larger by whole
// factors where they fill the size, the hot spot always inside.
TEST(CursorPicture, ImageForEachSize) {
  TKIcon cursor;
  test::LoadIcon(cursor, IcoBuilder()
                             .Cursor()
                             .AddBitmap(16, 16, 32, 1)
                             .HotSpot(15, 0)
                             .AddBitmap(32, 32, 32, 2)
                             .HotSpot(31, 31)
                             .Build());
  const struct {
    int Size;
    TPoint HotSpot;
  } cases[] = {{12, {11, 0}},  {16, {15, 0}},  {24, {23, 23}}, {32, {31, 31}},
               {48, {47, 47}}, {64, {63, 63}}, {96, {94, 94}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Size);
    const TCursorPicture picture = CursorPictureForSize(cursor, c.Size);
    EXPECT_EQ(picture.Picture.Width(), c.Size);
    EXPECT_EQ(picture.Picture.Height(), c.Size);
    EXPECT_EQ(picture.HotSpot, c.HotSpot);
  }
  // 32 pixels at 64 are copies: each source pixel a 2 x 2 block (clear ones without colour).
  TPngImage source;
  cursor.CopyToPng(1, &source);
  const TCursorPicture doubled = CursorPictureForSize(cursor, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const std::uint8_t *in = source.ScanLine(y / 2) + 4 * (x / 2);
      ASSERT_EQ(0, std::memcmp(doubled.Picture.ScanLine(y) + 4 * x, in, in[3] == 0 ? 0 : 4));
      ASSERT_EQ(doubled.Picture.ScanLine(y)[4 * x + 3], in[3]);
    }
}

} // namespace
} // namespace glyx
