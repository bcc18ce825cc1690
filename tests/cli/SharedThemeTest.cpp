// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// install-icon and desktop-entry in folders they share with the user: what Glyphary did not put
// there is never replaced or removed, nothing is written through a link, the two commands keep
// one record and one lock per name, and the record and lock are never waited on or read whole.
#include "support/IconResources.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::BitmapImage;
using test::RunResult;

// Every file, folder and link of the theme, the entries' folder and the folder elsewhere, with
// its size ("-> target" for a link).
std::set<std::string> Snapshot(const fs::path &Root) {
  std::set<std::string> entries;
  for (const char *folder : {"theme", "apps", "elsewhere"}) {
    if (!fs::exists(Root / folder))
      continue;
    for (auto it = fs::recursive_directory_iterator(Root / folder); it != fs::end(it); ++it) {
      const std::string name = fs::relative(it->path(), Root).string();
      if (it->is_symlink())
        entries.insert(name + " -> " + fs::read_symlink(it->path()).string());
      else if (it->is_regular_file())
        entries.insert(name + ": " + std::to_string(it->file_size()) + " bytes");
      else
        entries.insert(name + "/");
    }
  }
  return entries;
}

class SharedTheme : public testing::Test {
protected:
  void SetUp() override {
    test::WriteFile(
        tree.Path("app.exe"),
        test::IconModule({{u"1", {BitmapImage(16, 16, 32, 1), BitmapImage(48, 48, 8, 2)}}}));
    test::WriteFile(tree.Path("other.exe"),
                    test::IconModule({{u"1", {BitmapImage(16, 16, 32, 3)}}}));
  }
  // Installs (or with "--remove", removes) NAME with the command: "install-icon" or
  // "desktop-entry".
  RunResult Run(const std::string &Command, std::vector<std::string> Args) {
    Args.insert(Args.begin(), Command);
    Args.insert(Args.end(), {"--name", "base", "--theme-dir", "theme"});
    if (Command == "desktop-entry")
      Args.insert(Args.end(), {"--applications-dir", "apps"});
    return test::RunGlyx(Args, tree.Root());
  }
  test::TempTree tree;
};

const char *const Commands[] = {"install-icon", "desktop-entry"};

TEST_F(SharedTheme, WhatIsNotOursIsNeverReplacedOrRemoved) {
  struct Case {
    const char *What;
    std::function<void(test::TempTree &)> Prepare; // before the first install
    std::function<void(test::TempTree &)> Meddle;  // between install and removal
    std::string InstallError, RemoveError;
  };
  const Case cases[] = {
      {"the user's icon of the name",
       [](test::TempTree &t) { t.AddFile("theme/48x48/apps/base.png", "mine"); },
       {},
       "48x48/apps/base.png: A file that Glyphary did not put there",
       ""},
      {"a size folder linking elsewhere",
       [](test::TempTree &t) {
         t.AddFile("elsewhere/other.png", "other");
         fs::create_directories(t.Path("theme/48x48"));
         t.AddSymlink("theme/48x48/apps", t.Path("elsewhere"));
       },
       {},
       "48x48/apps: A symbolic link",
       ""},
      {"a size folder made a link after the install",
       {},
       [](test::TempTree &t) {
         t.AddFile("elsewhere/other.png", "other");
         t.AddFile("elsewhere/base.png", "theirs");
         fs::remove_all(t.Path("theme/48x48/apps"));
         t.AddSymlink("theme/48x48/apps", t.Path("elsewhere"));
       },
       "",
       "48x48/apps: A symbolic link"},
      {"an icon made a link after the install",
       {},
       [](test::TempTree &t) {
         t.AddFile("elsewhere/kept.png", "kept");
         fs::remove(t.Path("theme/16x16/apps/base.png"));
         t.AddSymlink("theme/16x16/apps/base.png", t.Path("elsewhere/kept.png"));
       },
       "",
       "16x16/apps/base.png: A symbolic link"},
  };
  for (const char *command : Commands)
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(command) + ": " + c.What);
      fs::remove_all(tree.Path("theme")), fs::remove_all(tree.Path("apps"));
      fs::remove_all(tree.Path("elsewhere"));
      if (c.Prepare)
        c.Prepare(tree);
      std::set<std::string> before = Snapshot(tree.Root());
      RunResult r = Run(command, {"app.exe"});
      if (!c.InstallError.empty()) {
        EXPECT_EQ(r.Status, 1);
        EXPECT_NE(r.Err.find(c.InstallError), std::string::npos) << r.Err;
        EXPECT_EQ(Snapshot(tree.Root()), before) << "a refused install leaves everything";
        continue;
      }
      ASSERT_EQ(r.Status, 0) << r.Err;
      c.Meddle(tree);
      before = Snapshot(tree.Root());
      r = Run(command, {"app.exe", "--remove"});
      EXPECT_EQ(r.Status, 1);
      EXPECT_NE(r.Err.find(c.RemoveError), std::string::npos) << r.Err;
      EXPECT_EQ(Snapshot(tree.Root()), before) << "a refused removal removes nothing";
    }
}

// desktop-entry and install-icon keep one record per name: each replaces the other's icons
// whole, and the removal by either takes them all.
TEST_F(SharedTheme, BothCommandsKeepOneRecord) {
  ASSERT_EQ(Run("desktop-entry", {"app.exe"}).Status, 0);
  RunResult r = Run("install-icon", {"other.exe"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "theme/16x16/apps/base.png\nremoved theme/48x48/apps/base.png\n");
  r = Run("desktop-entry", {"app.exe", "--remove"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "removed theme/16x16/apps/base.png\nremoved apps/base.desktop\n");
  EXPECT_EQ(Snapshot(tree.Root()), std::set<std::string>{}) << "no icon, record or lock is left";
}

// Two runs for one name at once: the lock is held from the look at the old entry to the last
// file, so exactly one succeeds and the other is refused.
TEST_F(SharedTheme, RunsAtOnceForOneNameNeverBothSucceed) {
  const std::string run = "'" + test::GlyxProgram().string() +
                          "' desktop-entry --name race --theme-dir theme --applications-dir apps ";
  std::string script = "cd '" + tree.Root().string() + "'\n";
  for (int round = 0; round < 8; ++round)
    script += "rm -rf apps theme\n(" + run + "app.exe >/dev/null 2>&1; echo $? >>status) & (" +
              run + "other.exe >/dev/null 2>&1; echo $? >>status) & wait\n";
  ASSERT_EQ(std::system(script.c_str()), 0);
  const std::string status = test::ReadText(tree.Path("status"));
  EXPECT_EQ(std::count(status.begin(), status.end(), '0'), 8) << status;
  EXPECT_EQ(std::count(status.begin(), status.end(), '1'), 8) << status;
}

// A record or lock that is a pipe, a link or huge is refused at once.
TEST_F(SharedTheme, RecordsAndLocksThatAreNotSmallFilesAreRefused) {
  const struct {
    const char *File;
    std::function<void(const fs::path &)> Make;
    const char *Error;
  } cases[] = {
      {"base", [](const fs::path &p) { ::mkfifo(p.c_str(), 0644); }, "Not a regular file"},
      {".base.lock", [](const fs::path &p) { ::mkfifo(p.c_str(), 0644); }, "Not a regular file"},
      {"base", [](const fs::path &p) { fs::create_symlink("/dev/zero", p); },
       "A symbolic link: it is not followed"},
      {".base.lock", [](const fs::path &p) { fs::create_symlink("/dev/urandom", p); },
       "A symbolic link: it is not followed"},
      {"base", [](const fs::path &p) { fs::resize_file(test::WriteFile(p, {}), 1 << 20); },
       "Too large"},
  };
  for (const char *command : Commands)
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(command) + " " + c.File + " " + c.Error);
      fs::remove_all(tree.Path("theme"));
      fs::create_directories(tree.Path("theme/.glyx-installed"));
      c.Make(tree.Path("theme/.glyx-installed") / c.File);
      for (const bool remove : {false, true}) {
        const RunResult r =
            remove ? Run(command, {"app.exe", "--remove"}) : Run(command, {"app.exe"});
        EXPECT_EQ(r.Status, 1);
        if (!remove || std::string(command) == "install-icon") {
          EXPECT_NE(r.Err.find(c.Error), std::string::npos) << r.Err;
        }
      }
      EXPECT_FALSE(fs::exists(tree.Path("theme/16x16")));
    }
}

} // namespace
} // namespace glyx
