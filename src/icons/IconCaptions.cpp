// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/IconCaptions.h"

#include <algorithm>

namespace glyx {

namespace {

// A classic 16-bit library keeps no captions in strings: its icons go by their groups' names.
bool IsIconLibraryFile(HMODULE Module, const std::filesystem::path &File) {
  // A 16-bit module is ruled out before its extension or resources are looked at.
  if (IsSixteenBitModule(Module))
    return false;
  // Only A to Z are lowered, so ".ICL" and ".Icl" match too; other characters stay as they are.
  std::u16string extension = File.extension().u16string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; });
  // A library saved under another extension is still known by its resource types.
  return extension == u".icl" || HoldsOnlyLibraryResources(Module);
}

} // namespace

std::vector<std::u16string> ModuleStrings(HMODULE Module, int Count) {
  std::vector<std::u16string> strings;
  // A count of 0 or less reads identifiers 0 to 254.
  const int count = Count > 0 ? Count : DefaultCaptionCount;
  for (int id = 0; id < count; ++id) {
    std::u16string text = LoadStringW(Module, static_cast<DWORD>(id));
    if (text.size() > MaxCaptionLength)
      text.resize(MaxCaptionLength);
    strings.push_back(std::move(text));
  }
  // Trailing empties are dropped, so a library with 3 captions for 5 groups gives 3 strings; the
  // groups past them take the file-based name in ModuleIconCaptions.
  while (!strings.empty() && strings.back().empty())
    strings.pop_back();
  return strings;
}

bool HoldsOnlyLibraryResources(HMODULE Module) {
  bool icons = false, others = false;
  // Enumeration stops at the first type outside the four, so others, though assigned anew for each
  // type, stays true once set; a group seen before it leaves icons true but the result false.
  EnumResourceTypesW(Module, [&](HMODULE, const ResourceId &Type) {
    icons = icons || Type == ResourceId(RT_GROUP_ICON);
    others = !(Type == ResourceId(RT_GROUP_ICON) || Type == ResourceId(RT_ICON) ||
               Type == ResourceId(RT_STRING) || Type == ResourceId(RT_VERSION));
    return !others;
  });
  return icons && !others;
}

std::vector<std::u16string> ModuleIconCaptions(HMODULE Module, const std::filesystem::path &File) {
  std::vector<std::u16string> groupNames;
  EnumResourceNamesW(Module, RT_GROUP_ICON,
                     [&](HMODULE, const ResourceId &, const ResourceId &Name) {
                       // A group with a numeric identifier gets an empty name, which falls back
                       // below to "<stem>_<index>".
                       groupNames.push_back(Name.IsInt() ? std::u16string() : Name.ToString());
                       return true;
                     });
  const int count = static_cast<int>(groupNames.size());
  const std::vector<std::u16string> named =
      IsIconLibraryFile(Module, File) ? ModuleStrings(Module, count) : groupNames;
  const std::u16string stem = File.stem().u16string();
  std::vector<std::u16string> captions;
  // Example: tools.icl with 3 groups and strings {"&Open"} gives "Open", "tools_1", "tools_2"; a
  // caption that is only "&" empties too and takes the stem name.
  for (int i = 0; i < count; ++i) {
    std::u16string caption =
        i < static_cast<int>(named.size()) ? WithoutAccelerators(named[i]) : std::u16string();
    captions.push_back(caption.empty() ? IconCaption({}, stem, i) : std::move(caption));
  }
  return captions;
}

std::u16string IconCaption(const std::vector<std::u16string> &Captions, std::u16string_view Stem,
                           int Index) {
  // A negative index also falls back, giving "stem_-1".
  if (Index >= 0 && static_cast<std::size_t>(Index) < Captions.size())
    return Captions[static_cast<std::size_t>(Index)];
  std::u16string caption(Stem);
  caption += u'_';
  // to_string gives ASCII digits and a minus sign, so widening each char keeps them.
  for (const char c : std::to_string(Index))
    caption += static_cast<char16_t>(c);
  return caption;
}

std::u16string WithoutAccelerators(std::u16string_view Text) {
  std::u16string plain;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    // A lone ampersand at the end is dropped: "Save&" gives "Save".
    if (Text[i] == u'&' && i + 1 < Text.size())
      ++i; // the next character stands for itself ("&&" is one ampersand)
    else if (Text[i] == u'&')
      continue;
    plain += Text[i];
  }
  return plain;
}

} // namespace glyx
