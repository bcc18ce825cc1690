// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The captions of an icon library: the caption of the icon at position p (0-based, among the
// icon groups in directory order) is string p of the library's string table, as the platform's
// string loader reads it. Every edit keeps it so: icons added get the strings at their own
// positions, and removing an icon moves the strings behind it up one place.
//
// A string is written into the block of its number in every language the library has one in, so
// that whichever language the loader takes finds it; the other strings of those blocks (a foreign
// library's own texts) stay as they are. Where no block of that number exists, a language-neutral
// one is made.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace glyx {

class TPEResourceModule;
class TStringResourceDetails;

class TLibraryCaptions {
public:
  // Indexes the module's string-table blocks; the module must outlive this object.
  explicit TLibraryCaptions(TPEResourceModule &Module);

  // Sets string Position to Caption.
  void Set(int Position, const std::u16string &Caption);
  // Takes string Position out: the strings behind it move up one identifier. A block left
  // without any text goes.
  void Remove(int Position);

private:
  // The blocks of one number, one per language.
  using Blocks = std::vector<TStringResourceDetails *>;

  TPEResourceModule &FModule;
  std::map<int, Blocks> FBlocks; // by block number
};

} // namespace glyx
