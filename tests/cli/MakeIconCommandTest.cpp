// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx make-icon, run as the built program on pictures made by glyx png from a test module.
#include "platform/graphics/PngImage.h"
#include "platform/rtl/Streams.h"
#include "support/IconResources.h"
#include "support/LittleEndian.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::BitmapImage;
using test::RunResult;

class MakeIconCommand : public testing::Test {
protected:
  void SetUp() override {
    test::WriteFile(tree.Path("app.dll"),
                    test::IconModule({{u"1",
                                       {BitmapImage(16, 16, 32, 1), BitmapImage(32, 32, 32, 2),
                                        test::PngImage(256, 256, 3)}}}));
    ASSERT_EQ(Run({"png", "app.dll", "-o", "in"}).Status, 0);
  }
  RunResult Run(const std::vector<std::string> &Args) { return test::RunGlyx(Args, tree.Root()); }
  test::TempTree tree;
};

// Pictures and icon images become the icon's images in order, 256 pixels as PNG and smaller
// ones as 32-bit bitmaps, and read back picture for picture.
TEST_F(MakeIconCommand, ImagesReadBackImageForImage) {
  RunResult r = Run(
      {"make-icon", "made.ico", "in/app_0_256x256_32.png", "in/app_0_16x16_32.png", "app.dll:0:1"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  r = Run({"ico", "made.ico", "--json"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  for (const char *expected : {"\"width\": 256", "\"width\": 16", "\"width\": 32"})
    EXPECT_NE(r.Out.find(expected), std::string::npos) << r.Out;
  ASSERT_EQ(Run({"png", "made.ico", "-o", "out"}).Status, 0);
  EXPECT_EQ(ReadFileBytes(tree.Path("out/made_0_256x256_32.png")),
            ReadFileBytes(tree.Path("in/app_0_256x256_32.png")));
  EXPECT_EQ(ReadFileBytes(tree.Path("out/made_0_16x16_32.png")),
            ReadFileBytes(tree.Path("in/app_0_16x16_32.png")));
  EXPECT_EQ(ReadFileBytes(tree.Path("out/made_0_32x32_32.png")),
            ReadFileBytes(tree.Path("in/app_0_32x32_32.png")));

  r = Run({"make-icon", "pointer.cur", "in/app_0_32x32_32.png", "--hotspot", "5,6"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  r = Run({"ico", "pointer.cur"});
  EXPECT_NE(r.Out.find("32x32       32  BMP         4264  5,6"), std::string::npos) << r.Out;
  ASSERT_EQ(Run({"make-icon", "small.ico", "in/app_0_16x16_32.png", "--png"}).Status, 0);
  r = Run({"ico", "small.ico"});
  EXPECT_NE(r.Out.find("16x16       32  PNG"), std::string::npos) << r.Out;
}

// A wrong size, a damaged or unknown input, or a hot spot outside the image is an error that
// names the input, and nothing is written.
TEST_F(MakeIconCommand, BadInputsWriteNothing) {
  tree.AddFile("damaged.png", std::string("\x89PNG\r\n\x1a\n-not-more", 17));
  tree.AddFile("notes.txt", "text");
  const struct {
    std::vector<std::string> Args;
    std::string Err;
  } cases[] = {
      {{"in/app_0_16x16_32.png", "notes.txt"},
       "glyx: notes.txt: Neither a PNG or BMP file nor an icon file\n"},
      {{"damaged.png"}, "glyx: damaged.png: "},
      {{"app.dll:0:9"}, "glyx: app.dll: Image 9 does not exist"},
      {{"missing.png"}, "glyx: missing.png: "},
      {{"in/app_0_16x16_32.png", "--hotspot", "20,2"},
       "glyx: in/app_0_16x16_32.png: The hot spot lies outside the 16x16 image\n"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> args = {"make-icon", "out.cur"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    SCOPED_TRACE(args[2]);
    const RunResult r = Run(args);
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err.rfind(c.Err, 0), 0u) << r.Err;
    EXPECT_FALSE(fs::exists(tree.Path("out.cur")));
  }
}

// A bitmap file of 16 x 16 bit-field pixels, rows bottom-up, every pixel Raw(x, y) from the top:
// with a BITMAPV5HEADER holding the masks, or a 40-byte header followed by them.
test::Bytes BitFieldsBmp(int Bits, bool V5, const std::array<std::uint32_t, 4> &Masks,
                         const std::function<std::uint32_t(int, int)> &Raw) {
  constexpr int side = 16;
  const std::uint32_t headerSize = V5 ? 124 : 40, masks = V5 ? 0 : 12;
  const std::uint32_t rowBytes = (side * Bits / 8 + 3) / 4 * 4;
  const std::uint32_t offset = 14 + headerSize + masks;
  test::Bytes bmp(offset + rowBytes * side);
  bmp[0] = 'B';
  bmp[1] = 'M';
  test::PutLE(&bmp[2], bmp.size(), 4);
  test::PutLE(&bmp[10], offset, 4);
  test::PutLE(&bmp[14], headerSize, 4);
  test::PutLE(&bmp[18], side, 4);
  test::PutLE(&bmp[22], side, 4);
  test::PutLE(&bmp[26], 1, 2);
  test::PutLE(&bmp[28], static_cast<std::uint32_t>(Bits), 2);
  test::PutLE(&bmp[30], 3, 4); // BI_BITFIELDS
  for (std::size_t k = 0; k < (V5 ? 4u : 3u); ++k)
    test::PutLE(&bmp[54 + 4 * k], Masks[k], 4); // in the V5 header, or behind the 40 bytes
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      test::PutLE(&bmp[offset + rowBytes * static_cast<std::uint32_t>(side - 1 - y) +
                       static_cast<std::uint32_t>(x * Bits / 8)],
                  Raw(x, y), static_cast<std::size_t>(Bits / 8));
  return bmp;
}

// The bit-field bitmaps image editors write, 32 bits with alpha in a BITMAPV5HEADER and 16 bits
// as 5-6-5, make icons whose pixels are the pictures'.
TEST_F(MakeIconCommand, BitFieldBitmapsAreRead) {
  const struct {
    std::string What;
    test::Bytes Bmp;
    std::array<std::uint8_t, 4> Rgba; // expected at x 3, y 2
  } cases[] = {
      {"32-bit V5 with alpha",
       BitFieldsBmp(32, true, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
                    [](int X, int Y) { return 0x80000040u | X << 20 | Y << 12; }),
       {0x30, 0x20, 0x40, 0x80}},
      {"16-bit 5-6-5",
       BitFieldsBmp(16, false, {0xF800, 0x07E0, 0x001F, 0},
                    [](int X, int Y) { return X == 3 && Y == 2 ? 0xF81Fu : 0x07E0u; }),
       {0xFF, 0x00, 0xFF, 0xFF}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    test::WriteFile(tree.Path("picture.bmp"), c.Bmp);
    RunResult r = Run({"make-icon", "made.ico", "picture.bmp"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    ASSERT_EQ(Run({"png", "made.ico", "-o", "out"}).Status, 0);
    TPngImage png;
    png.LoadFromFile(tree.Path("out/made_0_16x16_32.png"));
    const std::uint8_t *pixel = png.ScanLine(2) + 4 * 3;
    EXPECT_EQ((std::array<std::uint8_t, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}), c.Rgba);
  }
}

} // namespace
} // namespace glyx
