// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The text of desktop entries: ids from file names, string escapes, and reading entries back.
#include "desktop/DesktopEntry.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

TEST(DesktopEntry, IdsFromFileNames) {
  const std::pair<const char *, const char *> cases[] = {
      {"regedit", "regedit"},   {"My Tool", "my-tool"},   {"Setup (x86) v2", "setup-x86-v2"},
      {"..hidden..", "hidden"}, {"Программа", "program"}, {"", "program"},
      {"a__b--c", "a-b-c"},     {"NOTEPAD++", "notepad"},
  };
  for (const auto &[stem, id] : cases)
    EXPECT_EQ(MakeDesktopId(stem), id) << stem;
}

TEST(DesktopEntry, StringsAreEscapedAndReadBack) {
  const std::string value = " lead\tback\\slash\nline";
  const std::string escaped = EscapeDesktopString(value);
  EXPECT_EQ(escaped, "\\slead\\tback\\\\slash\\nline");
  const auto read =
      ReadDesktopEntryGroup("# comment\n[Other]\nName=no\n[Desktop Entry]\r\nName = " + escaped +
                            "\r\nName=second\nbroken line\n[Later]\nX=1\n");
  EXPECT_EQ(read.size(), 1u);
  EXPECT_EQ(read.at("Name"), value);
}

TEST(DesktopEntry, InstalledSizesKeepOnlyStandardOnes) {
  EXPECT_EQ(InstalledIconSizes("16;48;256;"), (std::vector<int>{16, 48, 256}));
  EXPECT_EQ(InstalledIconSizes("16;17;x;-32;48;48;99999999999;"), (std::vector<int>{16, 48}));
  EXPECT_TRUE(InstalledIconSizes("").empty());
}

} // namespace
} // namespace glyx
