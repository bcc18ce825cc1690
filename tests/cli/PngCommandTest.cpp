// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx png, run as the built program on a module made by the test builders.
#include "platform/graphics/PngImage.h"
#include "platform/rtl/Streams.h"
#include "support/AlphaImage.h"
#include "support/IcoBuilder.h"
#include "support/IconResources.h"
#include "support/LittleEndian.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::BitmapImage;
using test::PngImage;
using test::RunResult;

class PngCommand : public testing::Test {
protected:
  void SetUp() override {
    test::WriteFile(
        tree.Path("app.dll"),
        test::IconModule(
            {{u"1", {BitmapImage(16, 16, 32, 1), BitmapImage(32, 32, 8, 2), PngImage(256, 256, 3)}},
             {u"2", {BitmapImage(48, 48, 4, 4)}}}));
  }

  RunResult Run(const std::vector<std::string> &Args) { return test::RunGlyx(Args, tree.Root()); }

  // The size of a PNG file as its own header gives it.
  static std::pair<int, int> PngSize(const fs::path &File) {
    TPngImage png;
    png.LoadFromBytes(ReadFileBytes(File));
    return {png.Width(), png.Height()};
  }

  static bool HasPillow() {
    return std::system((std::string(Python) + " -c 'import PIL' >/dev/null 2>&1").c_str()) == 0;
  }

  // For each PNG file in Folder, named ..._WxH_BPP.png, whether Pillow reads the image of that
  // size and depth from Ico to the same pixels: one line "W H BPP same" or "... different".
  std::string PillowVerdicts(const std::string &Ico, const std::string &Folder) {
    std::ofstream(tree.Path("compare.py")) << R"(import glob, re, sys
from PIL import IcoImagePlugin, Image
ico = IcoImagePlugin.IcoFile(open(sys.argv[1], 'rb'))
def pixels(image):
    return [p if p[3] else (0, 0, 0, 0) for p in image.convert('RGBA').getdata()]
def close(ours, theirs):
    return len(ours) == len(theirs) and all(
        abs(a - b) <= 1 for p, q in zip(ours, theirs) for a, b in zip(p, q))
for name in sorted(glob.glob(sys.argv[2] + '/*.png')):
    w, h, bpp = map(int, re.search(r'_(\d+)x(\d+)_(\d+)\.png$', name).groups())
    same = close(pixels(Image.open(name)), pixels(ico.getimage((w, h), bpp)))
    print(w, h, bpp, 'same' if same else 'different')
)";
    const RunResult r =
        test::RunProgram(Python, {"compare.py", Ico, Folder}, tree.Root(), test::StartIn::WorkDir);
    EXPECT_EQ(r.Status, 0) << r.Err;
    return r.Out;
  }

  // Debian's own Python, where its Pillow package is installed.
  static constexpr const char *Python = "/usr/bin/python3";
  test::TempTree tree;
};

// Pillow, where it is installed, reads each image of an icon file to the same pixels as the PNG
// file glyx wrote for it, within 1 per channel (transparent pixels compared by their alpha
// alone). One 32-bit image's mask agrees with its alpha; the other's is set where the alpha is
// low but not 0, as in icons made from soft-edged pictures, and both read by the alpha alone.
TEST_F(PngCommand, EachPngHoldsThePixelsPillowReadsFromTheIconFile) {
  if (!HasPillow())
    GTEST_SKIP() << "Pillow is needed";
  const test::Bytes rgba = test::AlphaPixels(24, 24);
  const test::Bytes soft = test::AlphaPixels(20, 20);
  std::vector<bool> lowAlpha;
  for (std::size_t i = 3; i < soft.size(); i += 4)
    lowAlpha.push_back(soft[i] < 64);
  test::WriteFile(
      tree.Path("app_0.ico"),
      test::IcoBuilder()
          .AddBitmap(16, 16, 1, 1)
          .AddBitmap(32, 32, 4, 2)
          .AddBitmap(32, 32, 8, 3)
          .AddBitmap(40, 40, 24, 4)
          .AddRaw(test::Bitmap32ImageBytes(24, 24, rgba, test::AlphaMask(rgba)), 24, 24, 32)
          .AddRaw(test::Bitmap32ImageBytes(20, 20, soft, lowAlpha), 20, 20, 32)
          .AddPng(256, 256)
          .Build());
  ASSERT_EQ(Run({"png", "app_0.ico", "-o", "png"}).Status, 0);
  EXPECT_EQ(PillowVerdicts("app_0.ico", "png"),
            "16 16 1 same\n20 20 32 same\n24 24 32 same\n256 256 32 same\n32 32 4 same\n"
            "32 32 8 same\n40 40 24 same\n");
}

// icotool makes icons from soft-edged PNGs with a mask that is set where the alpha is low; glyx
// png reads them by the alpha alone, as Pillow does, both as bitmaps and as a stored PNG.
TEST_F(PngCommand, IconsIcotoolMakesFromSoftEdgedPicturesReadAsPillowReadsThem) {
  if (!HasPillow() || std::system("icotool --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Pillow and icotool are needed";
  std::vector<std::string> args = {"-c", "-o", "soft.ico"};
  for (const int side : {16, 32, 48, 256}) {
    TPngImage picture;
    picture.SetSize(side, side);
    const double middle = (side - 1) / 2.0;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        // a disk whose edge fades out over a quarter of its radius
        const double fade = (middle - std::hypot(x - middle, y - middle)) / (middle / 4);
        std::uint8_t *pixel = picture.ScanLine(y) + 4 * x;
        pixel[0] = static_cast<std::uint8_t>(x * 255 / (side - 1));
        pixel[1] = static_cast<std::uint8_t>(y * 255 / (side - 1));
        pixel[2] = static_cast<std::uint8_t>((x + y) * 37 % 256);
        pixel[3] = static_cast<std::uint8_t>(std::lround(255 * std::clamp(fade, 0.0, 1.0)));
      }
    const std::string name = "soft" + std::to_string(side) + ".png";
    picture.SaveToFile(tree.Path(name));
    if (side == 256)
      args.push_back("--raw=" + name); // stored as PNG
    else
      args.push_back(name);
  }
  const RunResult made = test::RunProgram("icotool", args, tree.Root(), test::StartIn::WorkDir);
  ASSERT_EQ(made.Status, 0) << made.Err;
  ASSERT_EQ(Run({"png", "soft.ico", "-o", "png"}).Status, 0);
  EXPECT_EQ(PillowVerdicts("soft.ico", "png"),
            "16 16 32 same\n256 256 32 same\n32 32 32 same\n48 48 32 same\n");
}

TEST_F(PngCommand, WritesEveryImageOfEveryIconOrOfTheChosenOnes) {
  RunResult r = Run({"png", "app.dll", "-o", "all"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const struct {
    const char *Name;
    int Width, Height;
  } expected[] = {{"app_0_16x16_32.png", 16, 16},
                  {"app_0_32x32_8.png", 32, 32},
                  {"app_0_256x256_32.png", 256, 256},
                  {"app_1_48x48_4.png", 48, 48}};
  for (const auto &e : expected) {
    SCOPED_TRACE(e.Name);
    ASSERT_TRUE(fs::exists(tree.Path("all") / e.Name)) << r.Out;
    EXPECT_EQ(PngSize(tree.Path("all") / e.Name), std::make_pair(e.Width, e.Height));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(tree.Path("all")), {}), 4);

  r = Run({"png", "app.dll", "--index", "1", "-o", "one"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "one/app_1_48x48_4.png\n");
}

// With --size each icon gives one picture of its best image for that size, never enlarged.
TEST_F(PngCommand, SizeWritesTheBestImageOfEachIconMadeSmallerToFit) {
  const RunResult r = Run({"png", "app.dll", "--size", "24", "-o", "best"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "best/app_0.png\nbest/app_1.png\n");
  const auto first = PngSize(tree.Path("best/app_0.png"));
  EXPECT_LE(first.first, 24);
  EXPECT_EQ(first.first, first.second);
  EXPECT_EQ(PngSize(tree.Path("best/app_1.png")), std::make_pair(24, 24)) << "48 made smaller";

  const RunResult large = Run({"png", "app.dll", "--size", "512", "--index", "0", "-o", "big"});
  ASSERT_EQ(large.Status, 0) << large.Err;
  EXPECT_EQ(PngSize(tree.Path("big/app_0.png")), std::make_pair(256, 256)) << "never enlarged";
}

TEST_F(PngCommand, ErrorsNameTheFile) {
  RunResult r = Run({"png", "app.dll", "--index", "7", "-o", "out"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err.rfind("glyx: app.dll: ", 0), 0u) << r.Err;
  tree.AddFolder("folder.dll");
  r = Run({"png", "folder.dll", "-o", "out"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "glyx: folder.dll: Is a directory\n");
  EXPECT_EQ(Run({"png", "app.dll"}).Status, 2) << "the folder is required";
}

// Images of one size and depth in one icon each get a file, the repeats named with "_2", "_3":
// the files named on the output are the files on disk.
TEST_F(PngCommand, ImagesOfTheSameSizeAndDepthEachGetAFile) {
  test::WriteFile(tree.Path("twins.ico"), test::IcoBuilder()
                                              .AddBitmap(16, 16, 4, 1)
                                              .AddBitmap(32, 32, 4, 2)
                                              .AddBitmap(16, 16, 4, 3)
                                              .AddBitmap(16, 16, 4, 4)
                                              .Build());
  const RunResult r = Run({"png", "twins.ico", "-o", "out"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "out/twins_0_16x16_4.png\nout/twins_0_32x32_4.png\n"
                   "out/twins_0_16x16_4_2.png\nout/twins_0_16x16_4_3.png\n");
  std::vector<std::string> files;
  for (const auto &entry : fs::directory_iterator(tree.Path("out")))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(files.size(), 4u);
  EXPECT_NE(ReadFileBytes(tree.Path("out/twins_0_16x16_4.png")),
            ReadFileBytes(tree.Path("out/twins_0_16x16_4_3.png")));
}

// Png with its first data chunk replaced by Data, every chunk's CRC right.
test::Bytes WithImageData(const test::Bytes &Png, const test::Bytes &Data) {
  const std::string text(Png.begin(), Png.end());
  const std::size_t type = text.find("IDAT");
  const std::size_t start = type - 4;
  const std::size_t length = test::GetBE(&Png[start], 4);
  test::Bytes chunk(4 + 4 + Data.size() + 4);
  test::PutBE(&chunk[0], static_cast<std::uint32_t>(Data.size()), 4);
  std::copy(Png.begin() + static_cast<long>(type), Png.begin() + static_cast<long>(type) + 4,
            chunk.begin() + 4);
  std::copy(Data.begin(), Data.end(), chunk.begin() + 8);
  test::PutBE(&chunk[8 + Data.size()], test::PngChunkCrc(&chunk[4], 4 + Data.size()), 4);
  test::Bytes out(Png.begin(), Png.begin() + static_cast<long>(start));
  out.insert(out.end(), chunk.begin(), chunk.end());
  out.insert(out.end(), Png.begin() + static_cast<long>(start + 12 + length), Png.end());
  return out;
}

// A stored PNG is copied only once it decodes as every other command would decode it: one whose
// chunks are whole but whose compressed data is damaged, or that claims more pixels than any
// icon has, is an error naming the file, and nothing is written or installed.
TEST_F(PngCommand, StoredPngsAreCheckedBeforeTheyAreCopied) {
  const test::Bytes png = test::PngImageBytes(32, 32);
  const struct {
    std::string What;
    test::Bytes Png;
  } cases[] = {
      {"damaged data", WithImageData(png, {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF})},
      {"16384 pixels a side", test::WithPngSides(png, 16384)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.What);
    test::WriteFile(tree.Path("bad.ico"), test::IcoBuilder().AddRaw(c.Png, 32, 32, 32).Build());
    RunResult r = Run({"png", "bad.ico", "-o", "out"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err.rfind("glyx: out/bad_0_", 0), 0u) << r.Err;
    EXPECT_TRUE(fs::is_empty(tree.Path("out")));
    r = Run({"install-icon", "bad.ico", "--name", "bad", "--theme-dir", "theme"});
    EXPECT_EQ(r.Status, 1);
    EXPECT_FALSE(fs::exists(tree.Path("theme/32x32/apps/bad.png")));
  }
}

} // namespace
} // namespace glyx
