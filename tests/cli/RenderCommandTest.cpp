// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx render, run as the built program; its pictures are checked against the reference
// compositor of the tests.
#include "support/CommandTest.h"
#include "support/IcoBuilder.h"
#include "support/PictureFiles.h"
#include "support/ReferenceIcon.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::IcoBuilder;
using test::Rgb;
using test::RgbPicture;

using test::ReadBmp24;
using test::ReadBytes;
using test::ReadOpaquePng;

// Hands the command name "render" to the shared fixture, so every Run call below passes only the
// arguments that follow the command.
class RenderCommand : public test::CommandTest {
protected:
  RenderCommand() : CommandTest("render") {}
};

// Seven images of one icon are each rendered with --image over #2B579A, once to PNG and once to
// BMP, and each result must lie within 1 per channel of the reference compositor's picture of the
// same bytes.
TEST_F(RenderCommand, EveryDepthMatchesTheReferenceInBothFormats) {
  IcoBuilder builder;
  const int depths[] = {1, 4, 8, 16, 24, 32};
  // Widths 20 to 25 give each depth its own size; for example, i = 2 makes a 22 x 18 8-bit image
  // from seed 12.
  for (int i = 0; i < 6; ++i)
    builder.AddBitmap(20 + i, 18, depths[i], 10 + i);
  // The PNG image is added last, so --image 6 selects it.
  builder.AddPng(40, 36, 2);
  const fs::path icon = Write("all.ico", builder.Build());
  // These are the same channels as "#2B579A" on the command line: 0x2B = 43, 0x57 = 87 and 0x9A =
  // 154.
  const Rgb background = {43, 87, 154};
  for (int i = 0; i < 7; ++i)
    for (const char *format : {"png", "bmp"}) {
      const fs::path out = FTree.Path("out." + std::string(format));
      const test::RunResult r = Run({icon.string(), "--image", std::to_string(i), "--background",
                                     "#2B579A", "-o", out.string()});
      ASSERT_EQ(r.Status, 0) << r.Err;
      // Both readers yield an RgbPicture, so the PNG and BMP outputs are compared through one
      // path.
      const RgbPicture got =
          std::string(format) == "png" ? ReadOpaquePng(out) : ReadBmp24(ReadBytes(out));
      // The expected picture is built from the same builder arguments as the icon, so any
      // difference comes from the renderer alone.
      const RgbPicture expected =
          i < 6 ? test::ComposeBitmapImage(test::BitmapImageBytes(20 + i, 18, depths[i], 10 + i),
                                           background)
                : test::ComposeRgba(40, 36, test::PngImagePixels(40, 36, 2), background);
      EXPECT_LE(test::MaxChannelDifference(got, expected), 1) << "image " << i << " " << format;
    }
}

TEST_F(RenderCommand, ThirtyTwoBitImagesOfOtherProducersMatchTheReference) {
  // Alpha alone decides where any alpha is set; all-zero alpha is opaque under the mask; a
  // missing mask comes from alpha.
  const int size = 24;
  // The pixel data starts after the 40-byte header at 4 bytes a pixel, so the mask begins at 40 +
  // 4 * 576 = 2344.
  const std::size_t pixels = size * size, maskAt = 40 + 4 * pixels;
  Bytes maskAgainstAlpha = test::BitmapImageBytes(size, size, 32, 3);
  // Every seventh pixel gets alpha 0 and the rest get 40 + i % 200 (40 to 239), so the alpha is
  // partial almost everywhere.
  for (std::size_t i = 0; i < pixels; ++i)
    maskAgainstAlpha[40 + 4 * i + 3] = static_cast<std::uint8_t>(i % 7 == 0 ? 0 : 40 + i % 200);
  // Each mask byte 0xF0 marks the first four of every eight pixels whatever their alpha, so the
  // mask disagrees with the alpha.
  std::fill(maskAgainstAlpha.begin() + maskAt, maskAgainstAlpha.end(), 0xF0);
  Bytes zeroAlpha = test::BitmapImageBytes(size, size, 32, 4);
  for (std::size_t i = 0; i < pixels; ++i)
    zeroAlpha[40 + 4 * i + 3] = 0;
  // This is a copy cut off at the mask's offset: the same pixels with no mask bytes at all.
  Bytes withoutMask = maskAgainstAlpha;
  withoutMask.resize(maskAt);
  const Rgb background = {43, 87, 154};
  // Each variant is the only image of one.ico, so no --image option is needed to reach it.
  for (const Bytes &image : {maskAgainstAlpha, zeroAlpha, withoutMask}) {
    const fs::path icon = Write("one.ico", IcoBuilder().AddRaw(image, size, size, 32).Build());
    const fs::path out = FTree.Path("out.png");
    const test::RunResult r = Run({icon.string(), "--background", "#2B579A", "-o", out.string()});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_LE(test::MaxChannelDifference(test::ReadOpaquePng(out),
                                         test::ComposeBitmapImage(image, background)),
              1)
        << image.size();
  }
}

TEST_F(RenderCommand, SizeStyleAndTheChosenImage) {
  const fs::path icon =
      Write("two.ico", IcoBuilder().AddBitmap(16, 16, 8, 1).AddBitmap(32, 32, 32, 2).Build());
  const fs::path out = FTree.Path("x.png");
  // Of the 16 x 16 and 32 x 32 images, the 16 x 16 one fits this size exactly.
  ASSERT_EQ(Run({icon.string(), "--size", "16x16", "-o", out.string()}).Status, 0);
  EXPECT_EQ(ReadOpaquePng(out).Width, 16); // the 16 x 16 image, chosen for the size
  // --image 0 picks the 16 x 16 image even though 48 x 40 is asked for, so the output takes the
  // size given, not the image's own.
  ASSERT_EQ(Run({icon.string(), "--image", "0", "--size", "48x40", "--style", "maskonly", "-o",
                 out.string()})
                .Status,
            0);
  const RgbPicture mask = ReadOpaquePng(out);
  ASSERT_EQ(mask.Width, 48);
  ASSERT_EQ(mask.Height, 40);
  // maskonly output holds only pure black or pure white pixels, with no blended values.
  for (const Rgb &p : mask.Pixels)
    ASSERT_TRUE(p == (Rgb{0, 0, 0}) || p == (Rgb{255, 255, 255}));
  ASSERT_EQ(Run({icon.string(), "-o", out.string()}).Status, 0);
  EXPECT_EQ(ReadOpaquePng(out).Width, 32); // by default the best image for 32 x 32
}

TEST_F(RenderCommand, ErrorsNameTheFileAndKeepThePreviousOutput) {
  // The output is pre-filled with three bytes; every failing run below must leave them unchanged.
  const fs::path out = Write("keep.png", {1, 2, 3});
  const fs::path bad = Write("bad.ico", {0, 0, 1, 0, 1, 0});
  const fs::path icon = Write("one.ico", IcoBuilder().AddBitmap(16, 16, 4).Build());
  struct Case {
    std::vector<std::string> Args;
    std::string Err;
  };
  // For the missing file only "glyx: path: " is fixed, since the system's error text follows it.
  const Case cases[] = {
      {{bad.string(), "-o", out.string()}, "glyx: " + bad.string() + ": Invalid icon format\n"},
      {{FTree.Path("none.ico").string(), "-o", out.string()},
       "glyx: " + FTree.Path("none.ico").string() + ": "},
      {{icon.string(), "--image", "3", "-o", out.string()},
       "glyx: " + icon.string() + ": Image 3 does not exist (the icon has 1 images)\n"},
      {{icon.string(), "--index", "1", "-o", out.string()},
       "glyx: " + icon.string() + ": Invalid icon resource index\n"},
  };
  for (const Case &c : cases) {
    const test::RunResult r = Run(c.Args);
    EXPECT_EQ(r.Status, 1) << c.Args[0];
    // Each message is compared as a prefix, so an expected text of "" checks nothing beyond the
    // status.
    EXPECT_EQ(r.Err.substr(0, c.Err.size()), c.Err);
    EXPECT_EQ(ReadBytes(out), (Bytes{1, 2, 3}));
  }
  // Usage errors say what the option expects.
  const Case usages[] = {
      {{icon.string(), "-o", "x.gif"}, ""},
      {{icon.string(), "--size", "0x4", "-o", out.string()}, "--size: expected WxH from 1x1"},
      {{icon.string(), "--size", "20000x20000", "-o", out.string()},
       "--size: expected WxH from 1x1 to 8192x8192"},
      {{icon.string(), "--background", "red", "-o", out.string()}, "--background: expected"},
      {{icon.string(), "--style", "fancy", "-o", out.string()},
       "--style: expected normal, nomask, maskonly or alpha"},
      {{icon.string(), "--index", "-1", "-o", out.string()}, "--index: must be 0 or more"},
      {{icon.string()}, ""}};
  for (const Case &c : usages) {
    const test::RunResult r = Run(c.Args);
    EXPECT_EQ(r.Status, 2) << c.Args[1];
    EXPECT_EQ(r.Err.substr(0, c.Err.size()), c.Err);
  }
}

} // namespace
} // namespace glyx
