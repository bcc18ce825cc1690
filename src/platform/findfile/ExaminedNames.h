// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The duplicate filter of a search: the bare names of the files examined so far, with A-Z
// lowered. Two files of the same name in different folders are duplicates; the first one
// reported takes the name, even when it later turns out to hold no icons.
#include <string>
#include <string_view>
#include <unordered_set>

namespace glyx {

class TExaminedNames {
public:
  // The name with A-Z lowered.
  static std::string Key(std::string_view Name);
  // Takes the name; false when it was taken before.
  bool Take(std::string_view Name) { return FNames.insert(Key(Name)).second; }
  void Clear() { FNames.clear(); }

private:
  std::unordered_set<std::string> FNames;
};

} // namespace glyx
