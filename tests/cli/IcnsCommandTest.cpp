// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Apple icon files through the commands: the .icns files glyx writes read by Pillow and
// icns2png to the same pixels, those Pillow and png2icns write read by glyx to the pixels they
// decode, conversions between .ico and .icns, and the commands that take an .icns as any icon
// file. The peer checks skip where a peer is missing.
#include "platform/graphics/PngImage.h"
#include "platform/graphics/Resample.h"
#include "platform/rtl/Streams.h"
#include "support/IcoBuilder.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::RunResult;

// Debian's own Python, where its Pillow package is installed.
constexpr const char *Python = "/usr/bin/python3";

bool Installed(const std::string &Check) {
  return std::system((Check + " >/dev/null 2>&1").c_str()) == 0;
}
bool HasPillow() {
  return Installed(std::string(Python) + " -c 'import PIL'");
}
bool HasIcnsUtils() {
  return Installed("command -v icns2png") && Installed("command -v png2icns");
}

// Compares pictures as the peers decode them with PNG files, every channel within 1 (the colour
// of wholly transparent pixels does not count). Prints one line per comparison, "SIZE same" or
// "SIZE different".
constexpr const char *CompareScript = R"(import glob, re, sys
from PIL import Image
def pixels(image):
    return [p if p[3] else (0, 0, 0, 0) for p in image.convert('RGBA').getdata()]
def close(a, b):
    return len(a) == len(b) and all(abs(x - y) <= 1 for p, q in zip(a, b) for x, y in zip(p, q))
def pillow_sizes(icns):
    for size in sorted(Image.open(icns).info['sizes']):
        image = Image.open(icns)
        image.size = size
        image.load()
        yield size[0] * size[2], image
def side(name):
    return int(re.search(r'(\d+)x\d+', name).group(1))
mode, icns, folder = sys.argv[1:4]
if mode == 'pillow-reads':      # Pillow's pictures of icns against folder/pSIDE.png
    for s, image in pillow_sizes(icns):
        same = close(pixels(image), pixels(Image.open('%s/p%d.png' % (folder, s))))
        print(s, 'same' if same else 'different')
elif mode == 'reads-as-pillow':  # glyx's PNG files in folder against Pillow's pictures of icns
    theirs = dict(pillow_sizes(icns))
    for name in sorted(glob.glob(folder + '/*.png')):
        s = side(name)
        same = s in theirs and close(pixels(Image.open(name)), pixels(theirs[s]))
        print(s, 'same' if same else 'different')
)";

class IcnsCommand : public testing::Test {
protected:
  RunResult Run(const std::vector<std::string> &Args) { return test::RunGlyx(Args, tree.Root()); }
  RunResult RunTool(const std::string &Program, const std::vector<std::string> &Args) {
    return test::RunProgram(Program, Args, tree.Root(), test::StartIn::WorkDir);
  }
  // pSIDE.png for every side: varied colours and alpha.
  std::vector<std::string> Pictures(std::initializer_list<int> Sides) {
    std::vector<std::string> names;
    for (int side : Sides) {
      names.push_back("p" + std::to_string(side) + ".png");
      test::WriteFile(tree.Path(names.back()), test::PngImageBytes(side, side, unsigned(side)));
    }
    return names;
  }
  std::string Compare(const std::string &Mode, const std::string &Icns, const std::string &Folder) {
    std::ofstream(tree.Path("compare.py")) << CompareScript;
    const RunResult r = RunTool(Python, {"compare.py", Mode, Icns, Folder});
    EXPECT_EQ(r.Status, 0) << r.Err;
    return r.Out;
  }
  // Whether the PNG files A and B hold the same pixels, every channel within 1.
  static bool SamePixels(const fs::path &A, const fs::path &B) {
    TPngImage a, b;
    a.LoadFromBytes(ReadFileBytes(A));
    b.LoadFromBytes(ReadFileBytes(B));
    if (a.Width() != b.Width() || a.Height() != b.Height())
      return false;
    const auto pa = std::as_const(a).Pixels(), pb = std::as_const(b).Pixels();
    for (std::size_t i = 0; i < pa.size(); i += 4)
      for (std::size_t c = 0; c < 4; ++c)
        if ((pa[i + 3] || pb[i + 3]) && std::abs(pa[i + c] - pb[i + c]) > 1)
          return false;
    return true;
  }
  test::TempTree tree;
};

TEST_F(IcnsCommand, PeersReadWhatGlyxWritesToTheSamePixels) {
  std::vector<std::string> args = {"make-icon", "--classic", "out.icns"};
  for (const std::string &name : Pictures({16, 32, 48, 128, 256, 512, 1024}))
    args.push_back(name);
  const RunResult made = Run(args);
  ASSERT_EQ(made.Status, 0) << made.Err;
  EXPECT_EQ(made.Out, "out.icns: 7 images\n");

  if (HasPillow()) {
    EXPECT_EQ(Compare("pillow-reads", "out.icns", "."),
              "16 same\n32 same\n32 same\n48 same\n128 same\n256 same\n256 same\n512 same\n"
              "512 same\n1024 same\n");
  }
  if (HasIcnsUtils()) {
    // icns2png knows the classic elements and the PNG ones of 256 pixels and more.
    fs::create_directory(tree.Path("peer"));
    const RunResult r = test::RunProgram("icns2png", {"-x", "../out.icns"}, tree.Path("peer"),
                                         test::StartIn::WorkDir);
    ASSERT_EQ(r.Status, 0) << r.Err;
    for (int side : {16, 32, 48, 128, 256, 512, 1024}) {
      const std::string size = std::to_string(side);
      EXPECT_TRUE(SamePixels(tree.Path("peer/out_" + size + "x" + size + "x32.png"),
                             tree.Path("p" + size + ".png")))
          << side;
    }
  }
}

TEST_F(IcnsCommand, GlyxReadsWhatPeersWriteToTheSamePixels) {
  const std::vector<std::string> pictures = Pictures({16, 32, 48, 128, 256, 512});
  if (HasIcnsUtils()) {
    // png2icns stores 256 and 512 as JPEG 2000, lossless.
    std::vector<std::string> args = {"peer.icns"};
    args.insert(args.end(), pictures.begin(), pictures.end());
    ASSERT_EQ(RunTool("png2icns", args).Status, 0);
    const RunResult r = Run({"png", "peer.icns", "-o", "ours"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    for (int side : {16, 32, 48, 128, 256, 512}) {
      const std::string size = std::to_string(side);
      EXPECT_TRUE(SamePixels(tree.Path("ours/peer_0_" + size + "x" + size + "_32.png"),
                             tree.Path("p" + size + ".png")))
          << side;
    }
  }
  if (HasPillow()) {
    ASSERT_EQ(
        RunTool(Python, {"-c", "from PIL import Image; Image.open('p512.png').save('pil.icns')"})
            .Status,
        0);
    const RunResult r = Run({"png", "pil.icns", "-o", "pil"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    const std::string verdicts = Compare("reads-as-pillow", "pil.icns", "pil");
    EXPECT_NE(verdicts.find("512 same"), std::string::npos) << verdicts;
    EXPECT_EQ(verdicts.find("different"), std::string::npos) << verdicts;
  }
}

TEST_F(IcnsCommand, ConvertsToAndFromWindowsIcons) {
  test::WriteFile(tree.Path("app.ico"), test::IcoBuilder()
                                            .AddBitmap(16, 16, 32, 1)
                                            .AddBitmap(24, 24, 32, 5)
                                            .AddBitmap(48, 48, 32, 2)
                                            .AddPng(256, 256, 3)
                                            .Build());
  const RunResult toIcns = Run({"make-icon", "app.icns", "app.ico"});
  ASSERT_EQ(toIcns.Status, 0) << toIcns.Err;
  EXPECT_EQ(toIcns.Out, "app.icns: 3 images\n");
  EXPECT_EQ(toIcns.Err, "glyx: make-icon: 24x24 left out: no Apple icon element holds it\n");

  // Back to an icon file: larger images become 256 pixels, one image of each size and depth.
  Pictures({1024});
  ASSERT_EQ(Run({"make-icon", "big.icns", "app.icns", "p1024.png"}).Status, 0);
  const RunResult back = Run({"make-icon", "back.ico", "big.icns"});
  ASSERT_EQ(back.Status, 0) << back.Err;
  const RunResult listed = Run({"ico", "back.ico"});
  EXPECT_NE(listed.Out.find("back.ico: icon, 3 images"), std::string::npos) << listed.Out;
  ASSERT_EQ(Run({"png", "back.ico", "-o", "back"}).Status, 0);
  ASSERT_EQ(Run({"png", "app.ico", "-o", "app"}).Status, 0);
  for (const char *size : {"16x16", "48x48", "256x256"})
    EXPECT_TRUE(SamePixels(tree.Path(std::string("back/back_0_") + size + "_32.png"),
                           tree.Path(std::string("app/app_0_") + size + "_32.png")))
        << size;
}

TEST_F(IcnsCommand, EveryCommandTakesAnAppleIconFile) {
  std::vector<std::string> args = {"make-icon", "app.icns"};
  for (const std::string &name : Pictures({16, 32, 48, 256}))
    args.push_back(name);
  ASSERT_EQ(Run(args).Status, 0);
  Pictures({1024});

  // The thumbnail at 128 is the 256 image made smaller.
  ASSERT_EQ(Run({"thumbnail", "-s", "128", "app.icns", "thumb.png"}).Status, 0);
  TPngImage large, thumb;
  large.LoadFromBytes(test::PngImageBytes(256, 256, 256));
  thumb.LoadFromBytes(ReadFileBytes(tree.Path("thumb.png")));
  const TPngImage expected = Resample(large, 128, 128);
  ASSERT_EQ(thumb.Width(), 128);
  EXPECT_TRUE(std::ranges::equal(std::as_const(thumb).Pixels(), expected.Pixels()));

  const struct {
    std::vector<std::string> Args;
    std::string Out; // a line the output holds
  } cases[] = {
      {{"count", "app.icns"}, "     1  app.icns"},
      {{"icons", "app.icns"}, "256x256     32  PNG"},
      {{"ico", "app.icns"}, "app.icns: icon, 6 images"},
      {{"png", "app.icns", "--size", "100", "-o", "sized"}, "sized/app_0.png"},
      {{"extract", "app.icns", "--all", "-o", "icons"}, "app_0.ico"},
      {{"render", "app.icns", "--size", "48x48", "--output", "r.png"}, ""},
      {{"export", "app.icns", "--image", "2", "--transparent", "-o", "one.png"}, ""},
      {{"export", "app.icns", "--image", "0", "-o", "one.icns"}, ""},
      {{"ico", "one.icns"}, "one.icns: icon, 1 image\n"},
      // In a library the images above 256 pixels become 256-pixel ones.
      {{"make-icon", "large.icns", "p16.png", "p1024.png"}, ""},
      {{"library", "create", "lib.icl", "large.icns"}, ""},
      {{"icons", "lib.icl"}, "256x256     32  PNG"},
  };
  for (const auto &c : cases) {
    const RunResult r = Run(c.Args);
    EXPECT_EQ(r.Status, 0) << c.Args[0] << ": " << r.Err;
    EXPECT_NE(r.Out.find(c.Out), std::string::npos) << r.Out;
  }
}

} // namespace
} // namespace glyx
