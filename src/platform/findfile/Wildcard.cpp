// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/findfile/Wildcard.h"

namespace glyx {
namespace {

// Index just past the UTF-8 sequence that starts at I (a stray byte counts as one character).
std::size_t NextCharacter(std::string_view Text, std::size_t I) {
  ++I;
  while (I < Text.size() && (static_cast<unsigned char>(Text[I]) & 0xC0) == 0x80)
    ++I;
  return I;
}

bool IsMatchAll(std::string_view Mask) {
  if (Mask == "*.*")
    return true;
  return !Mask.empty() && Mask.find_first_not_of('*') == std::string_view::npos;
}

} // namespace

TWildcard::TWildcard(std::string_view Mask) : FMask(Mask), FMatchesAll(IsMatchAll(Mask)) {
  FFolded.reserve(Mask.size());
  for (char c : Mask)
    FFolded += FoldCase(c);
}

bool TWildcard::Matches(std::string_view Name) const {
  if (FMatchesAll)
    return true;
  const std::string_view mask = FFolded;
  // Greedy scan that returns to the last "*" on a mismatch and lets it take one more character.
  std::size_t n = 0, m = 0;
  std::size_t starMask = std::string_view::npos, starName = 0;
  while (n < Name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = ++m;
      starName = n;
    } else if (m < mask.size() && mask[m] == '?') {
      n = NextCharacter(Name, n);
      ++m;
    } else if (m < mask.size() && FoldCase(Name[n]) == mask[m]) {
      ++n;
      ++m;
    } else if (starMask != std::string_view::npos) {
      starName = NextCharacter(Name, starName);
      n = starName;
      m = starMask;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*')
    ++m;
  return m == mask.size();
}

bool MatchesMask(std::string_view Name, std::string_view Mask) {
  return TWildcard(Mask).Matches(Name);
}

} // namespace glyx
