// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/findfile/SearchTargets.h"

#include <algorithm>
#include <string_view>

namespace glyx {
namespace {

constexpr std::string_view MatchAllMask = "*.*";

// Always returns at least one item, because the loop also runs when start reaches the end. "a;;b;"
// gives "a", "", "b" and ""; an empty text gives one empty item.
std::vector<std::string_view> SplitList(std::string_view Text) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  while (start <= Text.size()) {
    const std::size_t end = std::min(Text.find(';', start), Text.size());
    items.push_back(Text.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

// Only spaces and tabs count as blanks; an all-blank text gives an empty view.
std::string_view TrimBlanks(std::string_view Text) {
  const std::size_t first = Text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  return Text.substr(first, Text.find_last_not_of(" \t") - first + 1);
}

// Trailing slashes collapse to exactly one: "/a/b//" becomes "/a/b/", "///" becomes "/", and ""
// becomes "./".
std::string FolderKey(std::string_view Folder) {
  if (Folder.empty())
    return "./";
  const std::size_t last = Folder.find_last_not_of('/');
  if (last == std::string_view::npos)
    return "/";
  return std::string(Folder.substr(0, last + 1)) + '/';
}

// Searches the targets in order for the same folder key and appends a new target only when none
// matches, so targets keep their first appearance. An empty mask becomes "*.*".
void AddEntry(std::vector<TSearchTarget> &Targets, std::string_view Folder, std::string_view Mask) {
  std::string key = FolderKey(Folder);
  auto target = std::find_if(Targets.begin(), Targets.end(),
                             [&](const TSearchTarget &t) { return t.Folder == key; });
  if (target == Targets.end())
    target = Targets.insert(Targets.end(), TSearchTarget{std::move(key), {}});
  target->Masks.emplace_back(Mask.empty() ? MatchAllMask : Mask);
}

} // namespace

std::vector<TSearchTarget> BuildSearchTargets(const TSearchCriteria &Criteria) {
  std::vector<std::string_view> masks;
  for (std::string_view item : SplitList(Criteria.FileName))
    if (!TrimBlanks(item).empty())
      masks.push_back(TrimBlanks(item));
  if (masks.empty())
    masks.push_back(MatchAllMask);

  std::vector<TSearchTarget> targets;
  for (std::string_view folder : SplitList(Criteria.Location))
    if (!folder.empty())
      for (std::string_view mask : masks)
        AddEntry(targets, folder, mask);

  for (const std::string &entry : Criteria.Paths) {
    const std::size_t slash = entry.rfind('/');
    if (slash == std::string::npos)
      AddEntry(targets, {}, entry);
    else
      AddEntry(targets, std::string_view(entry).substr(0, slash + 1),
               std::string_view(entry).substr(slash + 1));
  }
  return targets;
}

} // namespace glyx
