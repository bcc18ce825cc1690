// glyx install-icon, run as the built program into a theme folder of the test.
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

class InstallIconCommand : public testing::Test {
protected:
  void SetUp() override {
    // Standard sizes 16 (twice: the deeper wins) and 48, a 256-pixel PNG, and a 20-pixel image
    // that no theme size takes.
    test::WriteFile(tree.Path("app.exe"),
                    test::IconModule({{u"1",
                                       {BitmapImage(16, 16, 4, 1), BitmapImage(16, 16, 32, 2),
                                        BitmapImage(20, 20, 8, 3), BitmapImage(48, 48, 8, 4),
                                        test::PngImage(256, 256, 5)}}}));
  }
  RunResult Run(const std::vector<std::string> &Args) {
    return test::RunProgram(GLYX_EXE, Args, tree.Root(), test::StartIn::WorkDir);
  }
  test::TempTree tree;
};

TEST_F(InstallIconCommand, InstallsEachStandardSizeAndRemovesThemAgain) {
  RunResult r = Run({"install-icon", "app.exe", "--name", "my-app", "--theme-dir", "theme"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "theme/16x16/apps/my-app.png\ntheme/48x48/apps/my-app.png\n"
                   "theme/256x256/apps/my-app.png\n");
  ASSERT_EQ(Run({"png", "app.exe", "-o", "png"}).Status, 0);
  EXPECT_EQ(ReadFileBytes(tree.Path("theme/16x16/apps/my-app.png")),
            ReadFileBytes(tree.Path("png/app_0_16x16_32.png")))
      << "the 32-bit image, not the 4-bit one";
  EXPECT_FALSE(fs::exists(tree.Path("theme/20x20")));

  r = Run({"install-icon", "--name", "my-app", "--theme-dir", "theme", "--remove"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "removed theme/16x16/apps/my-app.png\nremoved theme/48x48/apps/my-app.png\n"
                   "removed theme/256x256/apps/my-app.png\n");
  EXPECT_FALSE(fs::exists(tree.Path("theme/16x16/apps/my-app.png")));
  EXPECT_EQ(Run({"install-icon", "--name", "my-app", "--theme-dir", "theme", "--remove"}).Status,
            1);
}

TEST_F(InstallIconCommand, NamesThatCouldLeaveTheThemeAreRefused) {
  for (const char *name : {"../evil", ".hidden", "a/b", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Run({"install-icon", "app.exe", "--name", name, "--theme-dir", "theme"}).Status, 2);
  }
  EXPECT_FALSE(fs::exists(tree.Path("theme")));
}

} // namespace
} // namespace glyx
