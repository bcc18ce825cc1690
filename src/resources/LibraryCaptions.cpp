// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/LibraryCaptions.h"

#include "resources/PEResourceModule.h"
#include "resources/ResourceMessages.h"

#include <algorithm>
#include <string>

namespace glyx {

namespace {

// Sixteen strings share one block: block n holds identifiers 16(n - 1) to 16n - 1.
constexpr int StringsPerBlock = 16;

// Caption 37 lies in block 37 / 16 + 1 = 3, at place 37 mod 16 = 5 within it; captions 0 to 15 all
// fall in block 1.
int BlockOf(std::int64_t Id) {
  return static_cast<int>(Id / StringsPerBlock) + 1;
}

// The block's resource name is its number in decimal digits, each digit widened to one UTF-16
// unit, so block 3 is named "3".
std::u16string BlockName(int Number) {
  const std::string digits = std::to_string(Number);
  return std::u16string(digits.begin(), digits.end());
}

} // namespace

// Only string blocks whose name ResourceNameToInt turns into a number above zero are indexed; the
// blocks of each language that share a number collect under that number.
TLibraryCaptions::TLibraryCaptions(TPEResourceModule &Module) : FModule(Module) {
  for (int i = 0; i < Module.ResourceCount(); ++i)
    if (auto *block = dynamic_cast<TStringResourceDetails *>(&Module.ResourceDetails(i)))
      if (const int number = ResourceNameToInt(block->ResourceName()); number > 0)
        FBlocks[number].push_back(block);
}

void TLibraryCaptions::Set(int Position, const std::u16string &Caption) {
  const int number = BlockOf(Position);
  Blocks &blocks = FBlocks[number];
  if (blocks.empty()) {
    if (Caption.empty())
      return; // an absent block reads as empty strings
    // A missing block is made only for a non-empty caption and marked dirty; clearing a caption
    // never creates one.
    auto &block =
        TResourceDetails::CreateNew<TStringResourceDetails>(FModule, 0, BlockName(number));
    block.SetDirty(true);
    blocks.push_back(&block);
  }
  for (TStringResourceDetails *block : blocks)
    block->SetString(Position % StringsPerBlock, Caption);
}

void TLibraryCaptions::Remove(int Position) {
  // Per language: every string from Position on takes the text of the one behind it.
  std::map<std::uint32_t, std::map<std::int64_t, std::u16string>> later; // language, id
  // Every text behind Position is gathered before any block changes, so each is read before the
  // shift overwrites it. With Position 2 and strings 3 and 4, they are recorded under 2 and 3.
  for (const auto &[number, blocks] : FBlocks)
    for (TStringResourceDetails *block : blocks)
      for (int s = 0; s < block->Count(); ++s)
        if (const std::int64_t id = block->GetId(s); id > Position)
          later[block->ResourceLanguage()].emplace(id - 1, block->GetString(s));

  for (auto &[number, blocks] : FBlocks) {
    if (number < BlockOf(Position))
      continue; // wholly before the removed caption
    for (auto block = blocks.begin(); block != blocks.end();) {
      const auto &moved = later[(*block)->ResourceLanguage()];
      bool hasText = false;
      for (int s = 0; s < (*block)->Count(); ++s) {
        // An identifier with nothing recorded for it in its language, such as the old last one, is
        // emptied.
        if (const std::int64_t id = (*block)->GetId(s); id >= Position) {
          const auto text = moved.find(id);
          (*block)->SetString(s, text == moved.end() ? std::u16string() : text->second);
        }
        hasText = hasText || !(*block)->GetString(s).empty();
      }
      if (hasText) {
        ++block;
      } else {
        FModule.DeleteResource(FModule.IndexOfResource(*block));
        // The block leaves the module and the index together, and erase returns the next block, so
        // the loop advances only once here.
        block = blocks.erase(block);
      }
    }
  }
}

} // namespace glyx
