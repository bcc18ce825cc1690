// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/findfile/SearchMask.h"
#include "platform/rtl/CommaText.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

using Items = std::vector<std::string>;

TEST(CommaText, SplitsLikeTheSearchPanelReadsMasks) {
  const struct {
    std::string Text;
    Items Expected;
  } cases[] = {
      {"*.dll,*.ico", {"*.dll", "*.ico"}},
      {"a b", {"a", "b"}},         // blanks separate too
      {"\"a b\",c", {"a b", "c"}}, // quotes group blanks
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"a,,b", {"a", "", "b"}}, // two commas: an empty item
      {"a,", {"a", ""}},        // a trailing comma: an empty item
      {"  a , b  ", {"a", "b"}},
      {"", {}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(SplitCommaText(c.Text), c.Expected) << c.Text;
}

TEST(SearchMask, EveryMaskBecomesAPathInTheFolder) {
  EXPECT_EQ(SearchPathsFor("/data", " *.dll;*.ico;*.icl;*.exe;*.ocx "),
            (Items{"/data/*.dll", "/data/*.ico", "/data/*.icl", "/data/*.exe", "/data/*.ocx"}));
  // A trailing separator adds an empty mask, which the search treats as every file.
  EXPECT_EQ(SearchPathsFor("/data/", "*.ico;"), (Items{"/data/*.ico", "/data/"}));
}

} // namespace
} // namespace glyx
