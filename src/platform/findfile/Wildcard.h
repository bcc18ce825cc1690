// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// File-name masks as directory listings match them: "*" stands for any run of characters, "?" for
// exactly one character, everything else for itself without regard to case (A-Z and a-z are the
// same; other letters compare as they are). "*.*" matches every name, with or without a dot.
// Names are UTF-8 bytes; "?" takes one whole UTF-8 sequence.
#include <string>
#include <string_view>

namespace glyx {

// The case folding of name comparisons: A-Z become a-z, everything else stays.
inline char FoldCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

class TWildcard {
public:
  explicit TWildcard(std::string_view Mask);

  bool Matches(std::string_view Name) const;
  const std::string &Mask() const { return FMask; }

private:
  std::string FMask;   // as given
  std::string FFolded; // lower-cased, for the comparison
  bool FMatchesAll;    // "*", "*.*" and the like: no need to look at the name
};

// One-off match; keep a TWildcard when the same mask meets many names.
bool MatchesMask(std::string_view Name, std::string_view Mask);

} // namespace glyx
