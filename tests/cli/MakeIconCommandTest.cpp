// glyx make-icon, run as the built program on pictures made by glyx png from a test module.
#include "platform/rtl/Streams.h"
#include "support/IconResources.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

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
  RunResult Run(const std::vector<std::string> &Args) {
    return test::RunProgram(GLYX_EXE, Args, tree.Root(), test::StartIn::WorkDir);
  }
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
      {{"in/app_0_16x16_32.png", "notes.txt"}, "glyx: notes.txt: Neither a PNG nor a BMP file\n"},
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

} // namespace
} // namespace glyx
