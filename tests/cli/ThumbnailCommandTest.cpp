// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx thumbnail, run as the built program the way a file manager runs it: the picture of a
// module, an icon library, an icon file and a cursor, checked against the reference compositor
// over a colour; sizes; and the files it must refuse.
#include "platform/graphics/PngImage.h"
#include "platform/graphics/Resample.h"
#include "support/CommandTest.h"
#include "support/IconResources.h"
#include "support/ReferenceIcon.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::BitmapImage;
using test::BitmapImageBytes;
using test::Bytes;
using test::IcoBuilder;
using test::PngImage;
using test::Rgb;
using test::RgbPicture;

// This is the same colour as the render tests; every thumbnail is composed over it before
// comparison.
const Rgb Background = {43, 87, 154};

// A decoded thumbnail: its size and its RGBA bytes, 4 per pixel in row order.
struct Thumbnail {
  int Width = 0;
  int Height = 0;
  Bytes Rgba;
};

Thumbnail ReadThumbnail(const fs::path &File) {
  TPngImage png;
  png.LoadFromFile(File);
  return {png.Width(), png.Height(), Bytes(png.Pixels().begin(), png.Pixels().end())};
}

class ThumbnailCommand : public test::CommandTest {
protected:
  // Hands "thumbnail" to the shared fixture; Run calls give only the options and files.
  ThumbnailCommand() : CommandTest("thumbnail") {}
  // The thumbnail of Input at Size, composed over the background.
  RgbPicture Composed(const fs::path &Input, int Size) {
    const fs::path out = FTree.Path("out.png");
    // Removing the previous output means a run that fails to write cannot pass on a file left by
    // an earlier case.
    fs::remove(out);
    const test::RunResult r = Run({"-s", std::to_string(Size), Input.string(), out.string()});
    EXPECT_EQ(r.Status, 0) << Input << ": " << r.Err;
    // An empty picture is returned on failure, so the caller's comparison fails as well.
    if (r.Status != 0)
      return {};
    const Thumbnail t = ReadThumbnail(out);
    return test::ComposeRgba(t.Width, t.Height, t.Rgba, Background);
  }
};

// The first icon of a module: named groups come first, so "MainIcon" (16, 32 and a 256 PNG).
std::vector<test::IconGroup> ModuleGroups() {
  return {{u"7", {BitmapImage(20, 20, 4, 5)}},
          {u"MainIcon",
           {BitmapImage(16, 16, 8, 1), BitmapImage(32, 32, 32, 2), PngImage(256, 256, 3)}}};
}

TEST_F(ThumbnailCommand, EveryKindOfFileGivesTheBestImageOfItsFirstIcon) {
  test::PeOptions pe64;
  pe64.Pe64 = true;
  const fs::path source = Write("source.ico", IcoBuilder().AddBitmap(24, 24, 8, 9).Build());
  const fs::path library = FTree.Path("lib.icl");
  // The library is made by glyx itself from source.ico, so its first icon holds the 24 x 24 8-bit
  // image.
  ASSERT_EQ(
      test::RunGlyx({"library", "create", library.string(), source.string()}, FTree.Root()).Status,
      0);
  // For 128 the 256 image is the smallest that fills it, made smaller.
  TPngImage large;
  // The expected 128 picture is made with the same Resample the program uses, so both sides shrink
  // the 256 image alike.
  large.SetSize(256, 256);
  const Bytes largePixels = test::PngImagePixels(256, 256, 3);
  std::copy(largePixels.begin(), largePixels.end(), large.Pixels().begin());
  const TPngImage shrunk = Resample(large, 128, 128);
  const RgbPicture at128 = test::ComposeRgba(
      128, 128, Bytes(shrunk.Pixels().begin(), shrunk.Pixels().end()), Background);
  struct Case {
    fs::path Input;
    int Size;
    RgbPicture Expected;
  };
  // At 256 the PNG is taken unscaled. The 24 x 24 library image and the 32 x 32 cursor image stay
  // at their own size. two.ico gives its 48 x 48 image, the larger of its two, at its own size.
  const Case cases[] = {
      {Write("app.exe", test::IconModule(ModuleGroups())), 128, at128},
      {Write("app64.dll", test::IconModule(ModuleGroups(), pe64)), 128, at128},
      {Write("app.dll", test::IconModule(ModuleGroups())), 256,
       test::ComposeRgba(256, 256, test::PngImagePixels(256, 256, 3), Background)},
      {library, 128, test::ComposeBitmapImage(BitmapImageBytes(24, 24, 8, 9), Background)},
      {Write("two.ico", IcoBuilder().AddBitmap(16, 16, 4, 6).AddBitmap(48, 48, 8, 7).Build()), 128,
       test::ComposeBitmapImage(BitmapImageBytes(48, 48, 8, 7), Background)},
      {Write("arrow.cur", IcoBuilder().Cursor().AddBitmap(32, 32, 1, 4).HotSpot(4, 7).Build()), 64,
       test::ComposeBitmapImage(BitmapImageBytes(32, 32, 1, 4), Background)},
  };
  // The tolerance is 2 per channel here, against 1 for the render tests.
  for (const Case &c : cases)
    EXPECT_LE(test::MaxChannelDifference(Composed(c.Input, c.Size), c.Expected), 2) << c.Input;
}

TEST_F(ThumbnailCommand, ALargerImageShrinksToTheSizeKeepingItsShapeAndTransparency) {
  struct Case {
    Bytes Icon;
    int Size;
    int Width, Height;
  };
  // The shape is kept by scaling the longer side to Size. For example, 200 x 100 at 50 gives 50 x
  // 25, and 3 x 120 at 40 gives 40 tall and 3 * 40 / 120 = 1 wide.
  const Case cases[] = {
      {IcoBuilder().AddBitmap(48, 48, 32, 1).Build(), 32, 32, 32},
      {IcoBuilder().AddPng(200, 100, 2).Build(), 50, 50, 25},
      {IcoBuilder().AddPng(3, 120, 2).Build(), 40, 1, 40},
      {IcoBuilder().AddBitmap(16, 16, 4, 1).Build(), 128, 16, 16}, // never enlarged
  };
  for (const Case &c : cases) {
    const RgbPicture got = Composed(Write("in.ico", c.Icon), c.Size);
    EXPECT_EQ(got.Width, c.Width);
    EXPECT_EQ(got.Height, c.Height);
  }
  // The mask of a shrunk bitmap image becomes partial transparency, neither lost nor total.
  const fs::path out = FTree.Path("mask.png");
  // A 32 x 32 1-bit image with its mask is cut to 8 x 8, so each output pixel draws on a 4 x 4
  // block of mask bits.
  ASSERT_EQ(Run({"-s", "8", Write("m.ico", IcoBuilder().AddBitmap(32, 32, 1, 3).Build()).string(),
                 out.string()})
                .Status,
            0);
  const Thumbnail t = ReadThumbnail(out);
  int seeThrough = 0;
  int shown = 0;
  // Both counts must be positive: some pixel is at least partly transparent and some pixel is at
  // least partly shown.
  for (std::size_t i = 3; i < t.Rgba.size(); i += 4) {
    seeThrough += t.Rgba[i] < 255;
    shown += t.Rgba[i] > 0;
  }
  EXPECT_GT(seeThrough, 0);
  EXPECT_GT(shown, 0);
}

TEST_F(ThumbnailCommand, RefusesWhatHoldsNoIconAndKeepsThePreviousOutput) {
  // The three bytes must survive every refused input below.
  const fs::path out = Write("keep.png", {1, 2, 3});
  const fs::path fifo = FTree.Path("pipe.ico");
  // A pipe named .ico must be refused as "Not a regular file" rather than opened and read.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    fs::path Input;
    std::string Err;
  };
  const Case cases[] = {
      {FTree.AddFolder("folder.ico"), "Is a directory"},
      {fifo, "Not a regular file"},
      {FTree.Path("missing.ico"), ""},
      {Write("notes.txt", {'h', 'i'}), "Invalid icon format"},
      {Write("empty.ico", {}), ""},
      {Write("plain.dll", test::BuildPe({})), "No icons\n"},
      {Write("cut.ico",
             [] {
               // The file is cut in half, so the image data runs past the end of the file.
               Bytes b = IcoBuilder().AddBitmap(32, 32, 8).Build();
               b.resize(b.size() / 2);
               return b;
             }()),
       ""},
  };
  for (const Case &c : cases) {
    const test::RunResult r = Run({c.Input.string(), out.string()});
    EXPECT_EQ(r.Status, 1) << c.Input;
    // For the cases with an empty Err, only the "glyx: path: " prefix is checked.
    const std::string start = "glyx: " + c.Input.string() + ": " + c.Err;
    EXPECT_EQ(r.Err.substr(0, start.size()), start);
    EXPECT_EQ(test::ReadText(out), "\x01\x02\x03") << c.Input;
  }
  const fs::path icon = Write("one.ico", IcoBuilder().AddBitmap(16, 16, 4).Build());
  // 0 and 1025 fall outside the accepted sizes and "big" is not a number; each is a usage error
  // with status 2.
  for (const char *size : {"0", "1025", "big"})
    EXPECT_EQ(Run({"-s", size, icon.string(), out.string()}).Status, 2) << size;
  // Without an output file the command line is incomplete.
  EXPECT_EQ(Run({icon.string()}).Status, 2);
}

// A PNG whose header asks for 9000 x 9000 pixels (324 MB decoded), with enough bytes behind it
// that it could hold them.
Bytes HugePng() {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Each chunk is written as a big-endian length, then its type and data, then the CRC over type
  // and data; start marks where the type begins.
  const auto chunk = [&](const char *Type, const Bytes &Data) {
    for (int shift = 24; shift >= 0; shift -= 8)
      png.push_back(std::uint8_t(Data.size() >> shift));
    const std::size_t start = png.size();
    png.insert(png.end(), Type, Type + 4);
    png.insert(png.end(), Data.begin(), Data.end());
    const std::uint32_t crc = test::PngChunkCrc(png.data() + start, 4 + Data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
      png.push_back(std::uint8_t(crc >> shift));
  };
  // 0x2328 is 9000 for both width and height; bit depth 8 with colour type 6 is RGBA, so 9000 *
  // 9000 * 4 = 324,000,000 bytes decoded.
  chunk("IHDR", {0, 0, 0x23, 0x28, 0, 0, 0x23, 0x28, 8, 6, 0, 0, 0});
  // The data is 330000 zero bytes; since the expected error is the size one, the refusal must come
  // from the header's dimensions.
  chunk("IDAT", Bytes(330000, 0));
  chunk("IEND", {});
  return png;
}

// A 9000 x 9000 PNG is refused by the icon images' size bound before anything is decoded.
TEST_F(ThumbnailCommand, AnImageTooLargeForAThumbnailEndsInAnError) {
  // The directory entry gives 0 x 0 at depth 32, so the 9000 x 9000 size comes only from the PNG's
  // own header.
  const fs::path icon = Write("huge.ico", IcoBuilder().AddRaw(HugePng(), 0, 0, 32).Build());
  const test::RunResult r = Run({icon.string(), FTree.Path("out.png").string()});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("PNG image is too large"), std::string::npos) << r.Err;
  // No output file may be written when the image is refused.
  EXPECT_FALSE(fs::exists(FTree.Path("out.png")));
}

} // namespace
} // namespace glyx
