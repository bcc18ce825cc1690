// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/findfile/ExaminedNames.h"

namespace glyx {

// Only ASCII A-Z is lowered; other bytes, including those of UTF-8 letters, stay as they are.
std::string TExaminedNames::Key(std::string_view Name) {
  std::string key(Name);
  for (char &c : key)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return key;
}

} // namespace glyx
