// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/SteamLibraries.h"

#include <algorithm>
#include <optional>
#include <string>

namespace glyx {

namespace {

// The next quoted string of Text (its escapes undone), or a brace as a string of its own; none at
// the end.
std::optional<std::string> NextToken(std::string_view &Text) {
  const auto start = Text.find_first_of("\"{}");
  if (start == std::string_view::npos) {
    Text = {};
    return std::nullopt;
  }
  if (Text[start] != '"') {
    std::string brace(1, Text[start]);
    Text.remove_prefix(start + 1);
    return brace;
  }
  std::string token;
  std::size_t at = start + 1;
  for (; at < Text.size() && Text[at] != '"'; ++at)
    token += Text[at] == '\\' && at + 1 < Text.size() ? Text[++at] : Text[at];
  Text.remove_prefix(std::min(at + 1, Text.size()));
  return '"' + token; // a leading quote tells a string from a brace
}

bool IsNumber(std::string_view Text) {
  return !Text.empty() &&
         std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::vector<std::filesystem::path> SteamLibraryFolders(std::string_view LibraryFoldersVdf) {
  std::vector<std::filesystem::path> folders;
  std::optional<std::string> key;
  while (const auto token = NextToken(LibraryFoldersVdf)) {
    if (token->front() != '"') {
      key.reset();
      continue;
    }
    if (!key) {
      key = token->substr(1);
      continue;
    }
    const std::string value = token->substr(1);
    if ((*key == "path" || IsNumber(*key)) && value.starts_with('/'))
      folders.emplace_back(value);
    key.reset();
  }
  return folders;
}

} // namespace glyx
