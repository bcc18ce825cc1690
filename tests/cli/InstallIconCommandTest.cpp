// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx install-icon, run as the built program into a theme folder of the test.
#include "platform/rtl/Streams.h"
#include "support/IcoBuilder.h"
#include "support/IconResources.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::BitmapImage;
using test::RunResult;

// Runs glyx with Args in Folder, its output a pipe whose reader is gone, as in "glyx ... | true";
// the exit status, or -1 when a signal ended it.
int RunIntoClosedPipe(const fs::path &Folder, const std::vector<std::string> &Args) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0)
    return -2;
  ::close(pipeEnds[0]);
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGPIPE, SIG_DFL); // as a shell starts it, whatever the test runner does
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDERR_FILENO);
    if (::chdir(Folder.c_str()) != 0)
      ::_exit(126);
    const std::string glyx = test::GlyxProgram().string();
    std::vector<char *> argv{const_cast<char *>(glyx.c_str())};
    for (const std::string &arg : Args)
      argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(glyx.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Files under Folder, temporaries included.
std::vector<std::string> FilesUnder(const fs::path &Folder) {
  std::vector<std::string> files;
  for (const auto &entry : fs::recursive_directory_iterator(Folder))
    if (entry.is_regular_file())
      files.push_back(fs::relative(entry.path(), Folder).string());
  std::sort(files.begin(), files.end());
  return files;
}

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
  RunResult Run(const std::vector<std::string> &Args) { return test::RunGlyx(Args, tree.Root()); }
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

// What is installed under a name is recorded: --remove takes only files it installed, and a new
// install under the name replaces all of the name's sizes, also when installs run at once.
TEST_F(InstallIconCommand, AnInstallReplacesAndRemoveTakesOnlyWhatItInstalled) {
  fs::create_directories(tree.Path("theme/16x16/apps"));
  const fs::path foreign = test::WriteFile(tree.Path("theme/16x16/apps/firefox.png"), {1, 2, 3});
  RunResult r = Run({"install-icon", "--name", "firefox", "--theme-dir", "theme", "--remove"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "glyx: theme: No icon named firefox is installed here\n");
  EXPECT_TRUE(fs::exists(foreign));

  test::WriteFile(tree.Path("small.ico"), test::IcoBuilder().AddBitmap(32, 32, 8).Build());
  ASSERT_EQ(Run({"install-icon", "app.exe", "--name", "my-app", "--theme-dir", "theme"}).Status, 0);
  r = Run({"install-icon", "small.ico", "--name", "my-app", "--theme-dir", "theme"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "theme/32x32/apps/my-app.png\nremoved theme/16x16/apps/my-app.png\n"
                   "removed theme/48x48/apps/my-app.png\nremoved theme/256x256/apps/my-app.png\n");
  r = Run({"install-icon", "--name", "my-app", "--theme-dir", "theme", "--remove"});
  EXPECT_EQ(r.Out, "removed theme/32x32/apps/my-app.png\n");
  EXPECT_EQ(FilesUnder(tree.Path("theme")), (std::vector<std::string>{"16x16/apps/firefox.png"}))
      << "the record and the lock go with the last icon";

  // Three installs of one name at once, each of other sizes: one of them wins whole.
  test::WriteFile(tree.Path("large.ico"), test::IcoBuilder().AddBitmap(64, 64, 8).Build());
  const std::string glyx = "'" + test::GlyxProgram().string() + "' install-icon ";
  std::string race = "cd '" + tree.Root().string() + "'\n";
  for (int round = 0; round < 10; ++round) {
    for (const char *source : {"app.exe", "small.ico", "large.ico"})
      race += glyx + source + " --name race --theme-dir theme >/dev/null 2>&1 & ";
    race += "wait\n";
  }
  ASSERT_EQ(std::system(race.c_str()), 0);
  std::vector<std::string> sizes;
  for (const std::string &file : FilesUnder(tree.Path("theme")))
    if (file.find("/race.png") != std::string::npos)
      sizes.push_back(file.substr(0, file.find('/')));
  EXPECT_TRUE(sizes == (std::vector<std::string>{"16x16", "256x256", "48x48"}) ||
              sizes == std::vector<std::string>{"32x32"} ||
              sizes == std::vector<std::string>{"64x64"})
      << testing::PrintToString(sizes);
}

TEST_F(InstallIconCommand, NamesThatCouldLeaveTheThemeAreRefused) {
  for (const char *name : {"../evil", ".hidden", "a/b", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Run({"install-icon", "app.exe", "--name", name, "--theme-dir", "theme"}).Status, 2);
  }
  EXPECT_FALSE(fs::exists(tree.Path("theme")));
}

// A reader that went away makes the command fail, not die: every file lands, none is left half
// written, and no temporary stays behind.
TEST_F(InstallIconCommand, AClosedOutputFailsTheCommandAfterEveryFileLanded) {
  const struct {
    std::vector<std::string> Args;
    fs::path Folder;
    std::vector<std::string> Files;
  } cases[] = {
      {{"install-icon", "app.exe", "--name", "my-app", "--theme-dir", "theme"},
       "theme",
       {".glyx-installed/.my-app.lock", ".glyx-installed/my-app", "16x16/apps/my-app.png",
        "256x256/apps/my-app.png", "48x48/apps/my-app.png"}},
      {{"png", "app.exe", "-o", "pngs"},
       "pngs",
       {"app_0_16x16_32.png", "app_0_16x16_4.png", "app_0_20x20_8.png", "app_0_256x256_32.png",
        "app_0_48x48_8.png"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Args[0]);
    EXPECT_EQ(RunIntoClosedPipe(tree.Root(), c.Args), 1);
    EXPECT_EQ(FilesUnder(tree.Root() / c.Folder), c.Files);
  }
}

} // namespace
} // namespace glyx
