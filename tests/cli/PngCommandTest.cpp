// glyx png, run as the built program on a module made by the test builders.
#include "platform/graphics/PngImage.h"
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

  RunResult Run(const std::vector<std::string> &Args) {
    return test::RunProgram(GLYX_EXE, Args, tree.Root(), test::StartIn::WorkDir);
  }

  // The size of a PNG file as its own header gives it.
  static std::pair<int, int> PngSize(const fs::path &File) {
    TPngImage png;
    png.LoadFromBytes(ReadFileBytes(File));
    return {png.Width(), png.Height()};
  }

  test::TempTree tree;
};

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

} // namespace
} // namespace glyx
