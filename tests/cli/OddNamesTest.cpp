// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// File names with control characters reach the terminal escaped, in every text output.
#include "support/IcoBuilder.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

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
