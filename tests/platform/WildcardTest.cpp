// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/findfile/Wildcard.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

struct MaskCase {
  const char *Name;
  const char *Mask;
  bool Matches;
};

TEST(Wildcard, MatchesNamesLikeDirectoryListings) {
  const MaskCase cases[] = {
      {"icon.ico", "*.ico", true},
      {"ICON.ICO", "*.ico", true},
      {"icon.ico", "*.IcO", true},
      {"icon.icon", "*.ico", false},
      {"icon.ico.bak", "*.ico", false},
      {"README", "*.*", true}, // no dot, still every name
      {".profile", "*.*", true},
      {"archive.tar.gz", "*.gz", true},
      {"archive.tar.gz", "*.tar", false},
      {"abc", "a?c", true},
      {"ac", "a?c", false},
      {"abbc", "a?c", false},
      {"\xC3\xA9.ico", "?.ico", true}, // "?" takes a whole two-byte character
      {"ab.ico", "?.ico", false},
      {"shell32.dll", "SH*32*.dll", true},
      {"mississippi", "m*iss*ppi", true}, // the first "*" has to give back characters
      {"mississippi", "m*iss*ppx", false},
      {"aaab", "*a*b", true},
      {"x.dll", "*.dll*", true},
      {"anything", "*", true},
      {"anything", "**", true},
      {"anything", "", false},
      {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", false}, // only A-Z fold
      {"\xC3\xA9T\xC3\xA9", "\xC3\xA9t\xC3\xA9", true},
  };
  for (const MaskCase &c : cases) {
    EXPECT_EQ(MatchesMask(c.Name, c.Mask), c.Matches) << c.Name << " vs " << c.Mask;
    EXPECT_EQ(TWildcard(c.Mask).Matches(c.Name), c.Matches) << c.Name << " vs " << c.Mask;
  }
}

TEST(Wildcard, StrayBytesNeverReadPastTheName) {
  // A lead byte at the end without its continuation, and continuation bytes without a lead.
  EXPECT_TRUE(MatchesMask("a\xC3", "a?"));
  EXPECT_TRUE(MatchesMask("\x80\x80", "?"));
  EXPECT_FALSE(MatchesMask("a\xC3", "a??"));
  EXPECT_TRUE(MatchesMask("x\xE2\x82", "*?"));
}

} // namespace
} // namespace glyx
