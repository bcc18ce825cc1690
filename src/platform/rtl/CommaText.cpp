// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rtl/CommaText.h"

namespace glyx {

namespace {

// Control characters and the space count as blanks, but NUL does not, so a NUL byte stays inside
// an unquoted item.
bool IsBlank(char c) {
  return c != '\0' && static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::vector<std::string> SplitCommaText(const std::string &Text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  const std::size_t n = Text.size();
  auto skipBlanks = [&] {
    while (i < n && IsBlank(Text[i]))
      ++i;
  };
  skipBlanks();
  while (i < n) {
    std::string item;
    // A quoted item runs to the first lone quote, and without one it takes the rest of the text.
    // For example "a""b" x gives a"b, then x.
    if (Text[i] == '"') {
      for (++i; i < n; ++i) {
        if (Text[i] == '"') {
          if (i + 1 < n && Text[i + 1] == '"') {
            item += '"';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        item += Text[i];
      }
    } else {
      // At a comma this loop takes nothing, so "a,,b" gives a, an empty item and b.
      while (i < n && !IsBlank(Text[i]) && Text[i] != ',')
        item += Text[i++];
    }
    items.push_back(std::move(item));
    skipBlanks();
    if (i < n && Text[i] == ',') {
      // Only a comma that is the last character adds an empty item, so "a," gives a and "", while
      // "a, " gives only a.
      if (i + 1 == n)
        items.emplace_back();
      ++i;
      skipBlanks();
    }
  }
  return items;
}

} // namespace glyx
