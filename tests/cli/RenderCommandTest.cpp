// glyx render, run as the built program; its pictures are checked against the reference
// compositor of the tests.
#include "platform/graphics/PngImage.h"
#include "support/IcoBuilder.h"
#include "support/ReferenceIcon.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::IcoBuilder;
using test::Rgb;
using test::RgbPicture;

Bytes ReadBytes(const fs::path &File) {
  std::ifstream in(File, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A 24-bit BMP file as glyx writes it, read by hand.
RgbPicture ReadBmp24(const Bytes &File) {
  const auto le = [&](std::size_t At) {
    return int(File.at(At) | File.at(At + 1) << 8 | File.at(At + 2) << 16 | File.at(At + 3) << 24);
  };
  RgbPicture out{le(18), le(22), {}};
  EXPECT_EQ(File.at(28), 24);
  const std::size_t offset = le(10), row = std::size_t((out.Width * 3 + 3) / 4 * 4);
  for (int y = 0; y < out.Height; ++y)
    for (int x = 0; x < out.Width; ++x) {
      const std::size_t at = offset + std::size_t(out.Height - 1 - y) * row + 3 * x;
      out.Pixels.push_back({File.at(at + 2), File.at(at + 1), File.at(at)});
    }
  return out;
}

RgbPicture ReadPng(const fs::path &File) {
  TPngImage png;
  png.LoadFromFile(File);
  RgbPicture out{png.Width(), png.Height(), {}};
  for (std::size_t i = 0; i < png.Pixels().size(); i += 4) {
    EXPECT_EQ(png.Pixels()[i + 3], 255);
    out.Pixels.push_back({png.Pixels()[i], png.Pixels()[i + 1], png.Pixels()[i + 2]});
  }
  return out;
}

class RenderCommand : public testing::Test {
protected:
  test::RunResult Run(const std::vector<std::string> &Args) {
    std::vector<std::string> all = {"render"};
    all.insert(all.end(), Args.begin(), Args.end());
    return test::RunProgram(GLYX_EXE, all, FTree.Root());
  }
  fs::path Write(const std::string &Name, const Bytes &Data) {
    return test::WriteFile(FTree.Path(Name), Data);
  }
  test::TempTree FTree;
};

TEST_F(RenderCommand, EveryDepthMatchesTheReferenceInBothFormats) {
  IcoBuilder builder;
  const int depths[] = {1, 4, 8, 16, 24, 32};
  for (int i = 0; i < 6; ++i)
    builder.AddBitmap(20 + i, 18, depths[i], 10 + i);
  builder.AddPng(40, 36, 2);
  const fs::path icon = Write("all.ico", builder.Build());
  const Rgb background = {43, 87, 154};
  for (int i = 0; i < 7; ++i)
    for (const char *format : {"png", "bmp"}) {
      const fs::path out = FTree.Path("out." + std::string(format));
      const test::RunResult r = Run({icon.string(), "--image", std::to_string(i), "--background",
                                     "#2B579A", "-o", out.string()});
      ASSERT_EQ(r.Status, 0) << r.Err;
      const RgbPicture got =
          std::string(format) == "png" ? ReadPng(out) : ReadBmp24(ReadBytes(out));
      const RgbPicture expected =
          i < 6 ? test::ComposeBitmapImage(test::BitmapImageBytes(20 + i, 18, depths[i], 10 + i),
                                           background)
                : test::ComposeRgba(40, 36, test::PngImagePixels(40, 36, 2), background);
      EXPECT_LE(test::MaxChannelDifference(got, expected), 1) << "image " << i << " " << format;
    }
}

TEST_F(RenderCommand, SizeStyleAndTheChosenImage) {
  const fs::path icon =
      Write("two.ico", IcoBuilder().AddBitmap(16, 16, 8, 1).AddBitmap(32, 32, 32, 2).Build());
  const fs::path out = FTree.Path("x.png");
  ASSERT_EQ(Run({icon.string(), "--size", "16x16", "-o", out.string()}).Status, 0);
  EXPECT_EQ(ReadPng(out).Width, 16); // the 16 x 16 image, chosen for the size
  ASSERT_EQ(Run({icon.string(), "--image", "0", "--size", "48x40", "--style", "maskonly", "-o",
                 out.string()})
                .Status,
            0);
  const RgbPicture mask = ReadPng(out);
  ASSERT_EQ(mask.Width, 48);
  ASSERT_EQ(mask.Height, 40);
  for (const Rgb &p : mask.Pixels)
    ASSERT_TRUE(p == (Rgb{0, 0, 0}) || p == (Rgb{255, 255, 255}));
  ASSERT_EQ(Run({icon.string(), "-o", out.string()}).Status, 0);
  EXPECT_EQ(ReadPng(out).Width, 32); // by default the best image for 32 x 32
}

TEST_F(RenderCommand, ErrorsNameTheFileAndKeepThePreviousOutput) {
  const fs::path out = Write("keep.png", {1, 2, 3});
  const fs::path bad = Write("bad.ico", {0, 0, 1, 0, 1, 0});
  const fs::path icon = Write("one.ico", IcoBuilder().AddBitmap(16, 16, 4).Build());
  struct Case {
    std::vector<std::string> Args;
    std::string Err;
  };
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
