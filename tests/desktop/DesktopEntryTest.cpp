// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The text of desktop entries: ids from file names, string escapes, and reading entries back.
#include "desktop/DesktopEntry.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

// Each pair maps a stem to its id: lower-cased, with runs of other characters folded to one hyphen
// and trimmed at both ends. A stem that yields nothing usable, like the empty one, gives program.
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
  // The leading space becomes \s, the tab \t, the backslash is doubled and the newline becomes \n.
  EXPECT_EQ(escaped, "\\slead\\tback\\\\slash\\nline");
  // Only the [Desktop Entry] group is read. Other groups are ignored, spaces around = and CR line
  // ends are accepted, and the first Name wins over the repeat. The line without = is skipped,
  // leaving exactly one key.
  const auto read =
      ReadDesktopEntryGroup("# comment\n[Other]\nName=no\n[Desktop Entry]\r\nName = " + escaped +
                            "\r\nName=second\nbroken line\n[Later]\nX=1\n");
  EXPECT_EQ(read.size(), 1u);
  EXPECT_EQ(read.at("Name"), value);
}

TEST(DesktopEntry, Utf8AsEntriesNeedIt) {
  const struct {
    std::string_view Text;
    bool Valid;
    std::string_view Mended;
  } cases[] = {
      {"plain", true, "plain"},
      {"caf\xC3\xA9 \xF0\x9F\x99\x82", true, "caf\xC3\xA9 \xF0\x9F\x99\x82"},
      {"a\xFF"
       "b",
       false,
       "a\xEF\xBF\xBD"
       "b"},
      {"\xED\xA0\x80x", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx"}, // a surrogate
      {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},                   // overlong
      {"cut \xE2\x82", false, "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto &c : cases) {
    // Mending puts U+FFFD, bytes EF BF BD, in place of bad input; the surrogate, the overlong form
    // and the cut sequence each give one replacement per byte.
    EXPECT_EQ(IsEntryUtf8(c.Text), c.Valid) << c.Text;
    EXPECT_EQ(EntryUtf8(c.Text), c.Mended) << c.Text;
  }
  // ESC and the two-byte UTF-8 form of a C1 control count as a leading control; the no-break
  // space, also two bytes starting with C2, does not.
  EXPECT_TRUE(StartsWithControl("\x1B["));
  EXPECT_TRUE(StartsWithControl("\xC2\x9B"));
  EXPECT_FALSE(StartsWithControl("\xC2\xA0"));
  EXPECT_FALSE(StartsWithControl("a"));
}

} // namespace
} // namespace glyx
