// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/IconPicture.h"
#include "icons/KIcon.h"
#include "platform/graphics/Resample.h"
#include "support/IcoBuilder.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

using test::IcoBuilder;

// Traces the images 16x16x4, 32x32x8, 32x32x32, 32x32x4, 48x48x32 and a 256 PNG. Size 17 skips
// image 0 and, among the three 32-pixel images, picks image 2, the 32-bit one. Size 33 picks the
// 48, and 1024 falls back to the largest, image 5. An empty container gives -1.
TEST(ImageForSize, TheSmallestImageThatFillsTheSizeElseTheLargestAndTheDeepest) {
  TKIcon icon;
  test::LoadIcon(icon, IcoBuilder()
                           .AddBitmap(16, 16, 4)
                           .AddBitmap(32, 32, 8)
                           .AddBitmap(32, 32, 32)
                           .AddBitmap(32, 32, 4)
                           .AddBitmap(48, 48, 32)
                           .AddPng(256, 256)
                           .Build());
  const struct {
    int Size;
    int Image;
  } cases[] = {{1, 0}, {16, 0}, {17, 2}, {32, 2}, {33, 4}, {128, 5}, {256, 5}, {1024, 5}};
  for (const auto &c : cases)
    EXPECT_EQ(ImageForSize(icon, c.Size), c.Image) << c.Size;
  EXPECT_EQ(ImageForSize(TKIcon(), 32), -1);
}

TEST(PictureForSize, ALargerImageIsMadeSmallerAndASmallerOneKeptAsItIs) {
  TKIcon icon;
  test::LoadIcon(
      icon, IcoBuilder().AddBitmap(16, 16, 8).AddBitmap(48, 48, 32).AddPng(256, 128, 3).Build());
  TPngImage large;
  icon.CopyToPng(2, &large);
  // The 256x128 PNG is fitted into 128 with its aspect kept, so 128x64. The expected pixels come
  // from the same Resample call, which makes the comparison exact.
  const TPngImage expected = Resample(large, 128, 64);
  const TPngImage picture = PictureForSize(icon, 128);
  ASSERT_EQ(picture.Width(), 128);
  ASSERT_EQ(picture.Height(), 64);
  EXPECT_TRUE(std::ranges::equal(picture.Pixels(), expected.Pixels()));

  // A 16x16 image is smaller than 128, so it is returned at its own size and is never enlarged.
  TKIcon small;
  test::LoadIcon(small, IcoBuilder().AddBitmap(16, 16, 32, 4).Build());
  TPngImage own;
  small.CopyToPng(0, &own);
  const TPngImage kept = PictureForSize(small, 128);
  EXPECT_EQ(kept.Width(), 16);
  EXPECT_TRUE(std::ranges::equal(kept.Pixels(), own.Pixels()));
}

} // namespace
} // namespace glyx
