// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx export, run as the built program: one image of an icon as .ico, .bmp or .png, checked
// against the reference compositor of the tests.
#include "icons/KIcon.h"
#include "platform/graphics/PngImage.h"
#include "support/AlphaImage.h"
#include "support/CommandTest.h"
#include "support/IcoBuilder.h"
#include "support/IconResources.h"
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

class ExportCommand : public test::CommandTest {
protected:
  // The tests call Run without a command name; this fixture is built with "export".
  ExportCommand() : CommandTest("export") {}
};

TEST_F(ExportCommand, AnImageOverRedMatchesTheReferenceInBothPictureFormats) {
  const fs::path icon = Write("alpha.ico", test::AlphaIconFile(32, 32));
  // The expected picture is the reference compositor's blend of the alpha pixels over pure red.
  const RgbPicture expected = test::ComposeRgba(32, 32, test::AlphaPixels(32, 32), Rgb{255, 0, 0});
  for (const char *format : {"png", "bmp"}) {
    const fs::path out = FTree.Path(std::string("out.") + format);
    const test::RunResult r =
        Run({icon.string(), "--image", "0", "--background", "#FF0000", "-o", out.string()});
    ASSERT_EQ(r.Status, 0) << r.Err;
    // The PNG is read as opaque and the BMP as 24-bit, so both formats are compared as RGB.
    const RgbPicture got = std::string(format) == "png" ? test::ReadOpaquePng(out)
                                                        : test::ReadBmp24(test::ReadBytes(out));
    ASSERT_EQ(got.Width, 32);
    ASSERT_EQ(got.Height, 32);
    EXPECT_EQ(got.At(0, 0), (Rgb{255, 0, 0})) << format; // transparent: red
    // A difference of at most 1 per channel allows for rounding between the two compositors.
    EXPECT_LE(test::MaxChannelDifference(got, expected), 1) << format;
  }
}

TEST_F(ExportCommand, IconOfAModuleByIndexAndImageAsIcoAndTransparentPng) {
  const Bytes png48 = test::PngImageBytes(48, 48, 6);
  // Group "2" holds an 8-bit bitmap and then a 48-pixel PNG, so --index 1 --image 1 selects the
  // PNG, built with the same arguments as png48.
  const fs::path module = Write(
      "lib.dll",
      test::IconModule({{u"1", {test::BitmapImage(16, 16, 4, 1)}},
                        {u"2", {test::BitmapImage(16, 16, 8, 2), test::PngImage(48, 48, 6)}}}));
  const fs::path ico = FTree.Path("x.ico"), png = FTree.Path("x.png");
  ASSERT_EQ(Run({module.string(), "--index", "1", "--image", "1", "-o", ico.string()}).Status, 0);
  TKIcon again;
  again.LoadFromFile(ico);
  ASSERT_EQ(again.IconCount(), 1);
  // The exported .ico keeps the image as PNG data, with pixels equal to the source's.
  ASSERT_TRUE(again.GetIconData(0).IsPNG);
  const Bytes pixels = test::PngImagePixels(48, 48, 6);
  const auto got = again.GetIconData(0).PNG->Pixels();
  EXPECT_TRUE(std::equal(got.begin(), got.end(), pixels.begin(), pixels.end()));

  // --transparent keeps the alpha, so the PNG's pixels equal the source pixels unchanged.
  ASSERT_EQ(
      Run({module.string(), "--index", "1", "--image", "1", "--transparent", "-o", png.string()})
          .Status,
      0);
  TPngImage picture;
  picture.LoadFromFile(png);
  EXPECT_TRUE(
      std::equal(picture.Pixels().begin(), picture.Pixels().end(), pixels.begin(), pixels.end()));

  // Without --background the colour is white; the picture keeps the image's own size.
  ASSERT_EQ(Run({module.string(), "--index", "1", "--image", "1", "-o", png.string()}).Status, 0);
  const RgbPicture white = test::ReadOpaquePng(png);
  EXPECT_LE(test::MaxChannelDifference(white, test::ComposeRgba(48, 48, pixels, {255, 255, 255})),
            1);
}

TEST_F(ExportCommand, ErrorsNameTheFileAndKeepThePreviousOutput) {
  const fs::path out = Write("keep.png", {1, 2, 3});
  const fs::path bad = Write("bad.ico", {0, 0, 1, 0, 1, 0});
  const fs::path icon = Write("one.ico", IcoBuilder().AddBitmap(16, 16, 4).Build());
  // A PNG image whose header claims 5000 pixels a side: it loads, but no picture is drawn of it.
  Bytes tooLarge = IcoBuilder().AddPng(16, 16).Build();
  // The width's first two bytes are already zero for 16, so bytes 2 and 3 take 5000's high byte
  // 0x13 and low byte 0x88; the height stays 16.
  constexpr std::size_t pngWidthAt = 6 + 16 + 16; // directory, signature, chunk length and type
  tooLarge[pngWidthAt + 2] = 5000 >> 8;
  tooLarge[pngWidthAt + 3] = 5000 & 0xFF;
  const fs::path large = Write("large.ico", tooLarge);
  struct Case {
    std::vector<std::string> Args;
    std::string Err;
  };
  // Each expected error starts with "glyx: " and the file. For the missing file and the oversized
  // image only that prefix is compared, since the rest of the message is not fixed here.
  const Case cases[] = {
      {{bad.string(), "--image", "0", "-o", out.string()},
       "glyx: " + bad.string() + ": Invalid icon format\n"},
      {{FTree.Path("none.ico").string(), "--image", "0", "-o", out.string()},
       "glyx: " + FTree.Path("none.ico").string() + ": "},
      {{FTree.Root().string(), "--image", "0", "-o", out.string()},
       "glyx: " + FTree.Root().string() + ": Is a directory\n"},
      {{icon.string(), "--image", "3", "-o", out.string()},
       "glyx: " + icon.string() + ": Image 3 does not exist (the icon has 1 images)\n"},
      {{icon.string(), "--index", "1", "--image", "0", "-o", out.string()},
       "glyx: " + icon.string() + ": Invalid icon resource index\n"},
      {{large.string(), "--image", "0", "-o", out.string()}, "glyx: " + large.string() + ": "},
  };
  for (const Case &c : cases) {
    const test::RunResult r = Run(c.Args);
    EXPECT_EQ(r.Status, 1) << c.Args[0];
    // Only the start of stderr is compared, as long as the expected text.
    EXPECT_EQ(r.Err.substr(0, c.Err.size()), c.Err);
    // After every failed run the earlier output file still holds its three bytes.
    EXPECT_EQ(test::ReadBytes(out), (Bytes{1, 2, 3}));
  }
  // These runs must each exit with status 2: an unknown output extension, no --image, a colour
  // given by name, --transparent with BMP, and no -o.
  for (const std::vector<std::string> &usage :
       {std::vector<std::string>{icon.string(), "--image", "0", "-o", "x.gif"},
        {icon.string(), "-o", out.string()},
        {icon.string(), "--image", "0", "--background", "red", "-o", out.string()},
        {icon.string(), "--image", "0", "--transparent", "-o", "x.bmp"},
        {icon.string(), "--image", "0"}})
    EXPECT_EQ(Run(usage).Status, 2) << usage.back();
  for (const char *option : {"--index", "--image"}) {
    // A negative --index or --image is refused as a usage error with its own message.
    const test::RunResult r = Run({icon.string(), option, "-1", "-o", out.string()});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find("must be 0 or more"), std::string::npos) << r.Err;
  }
}

} // namespace
} // namespace glyx
