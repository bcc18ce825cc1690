// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// File names with control characters reach the terminal escaped, in every text output.
#include "support/IcoBuilder.h"
#include "support/IconResources.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace glyx {
namespace {

TEST(OddNames, ControlCharactersOfFileNamesAreEscaped) {
  test::TempTree tree;
  const std::string name = "evil\nname\x1b]0;title\x07.ico";
  test::WriteFile(tree.Path(name), test::IcoBuilder().AddBitmap(16, 16, 4).Build());
  const std::string shown = "evil\\x0aname\\x1b]0;title\\x07.ico";
  for (const std::vector<std::string> &args : {std::vector<std::string>{"count", name},
                                               {"list", "."},
                                               {"icons", name},
                                               {"ico", name},
                                               {"extract", name, "--all", "-o", "out"},
                                               {"count", name + "-missing"}}) {
    SCOPED_TRACE(args[0]);
    const test::RunResult r = test::RunGlyx(args, tree.Root());
    const std::string all = r.Out + r.Err;
    EXPECT_NE(all.find(shown.substr(0, 12)), std::string::npos) << all;
    EXPECT_EQ(all.find('\x1b'), std::string::npos) << all;
    EXPECT_EQ(all.find('\x07'), std::string::npos) << all;
  }
}

// A module whose name nearly fills what a folder holds in one name: the written files' names are
// shortened at the module's name, by whole characters, so that every file is written.
TEST(OddNames, LongModuleNamesAreShortenedToFit) {
  test::TempTree tree;
  std::string name;
  while (name.size() < 240)
    name += "Ä"; // two bytes each: a cut must not split one
  name += ".dll";
  test::WriteFile(
      tree.Path(name),
      test::IconModule({{u"1", {test::BitmapImage(16, 16, 4), test::BitmapImage(32, 32, 32)}},
                        {u"2", {test::BitmapImage(48, 48, 8)}}}));
  struct Case {
    std::vector<std::string> Args;
    std::size_t Files;
  };
  for (const Case &c :
       {Case{{"png", name, "-o", "png"}, 3}, Case{{"png", name, "--size", "32", "-o", "size"}, 2},
        Case{{"extract", name, "--all", "-o", "ico"}, 2}}) {
    SCOPED_TRACE(c.Args[0] + " " + c.Args[c.Args.size() - 1]);
    const test::RunResult r = test::RunGlyx(c.Args, tree.Root());
    ASSERT_EQ(r.Status, 0) << r.Err;
    std::size_t files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(tree.Path(c.Args.back()))) {
      const std::string written = entry.path().filename().string();
      EXPECT_LE(written.size(), 255u);
      EXPECT_EQ(written.rfind("Ä", 0), 0u); // begins with a whole character
      ++files;
    }
    EXPECT_EQ(files, c.Files);
  }
}

// C1 controls (U+009B is a terminal's CSI) and bytes that are not UTF-8 are escaped too, and a
// backslash is doubled, so that a name that is literally "\x0a" never reads like an escape.
TEST(OddNames, C1ControlsBytesAndBackslashesAreEscaped) {
  test::TempTree tree;
  const std::pair<std::string, std::string> names[] = {
      {"csi\xC2\x9B"
       "2J.ico",
       "csi\\xc2\\x9b2J.ico"},
      {"back\\x0a.ico", "back\\\\x0a.ico"},
      {"latin\xE9.ico", "latin\\xe9.ico"},
      {"caf\xC3\xA9.ico", "caf\xC3\xA9.ico"},
  };
  for (const auto &[name, shown] : names) {
    test::WriteFile(tree.Path(name), test::IcoBuilder().AddBitmap(16, 16, 4).Build());
    const test::RunResult r = test::RunGlyx({"count", name}, tree.Root());
    EXPECT_EQ(r.Out, "     1  " + shown + "\n") << shown;
  }
}

} // namespace
} // namespace glyx
