// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A temporary folder tree for tests, removed with everything in it when the object goes.
#include <filesystem>
#include <string_view>

namespace glyx::test {

class TempTree {
public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree &) = delete;
  TempTree &operator=(const TempTree &) = delete;

  const std::filesystem::path &Root() const { return FRoot; }
  std::filesystem::path Path(std::string_view Relative) const { return FRoot / Relative; }

  // Each creates the missing folders on the way and returns the new entry's path.
  std::filesystem::path AddFile(std::string_view Relative, std::string_view Content = {});
  std::filesystem::path AddFolder(std::string_view Relative);
  std::filesystem::path AddSymlink(std::string_view Relative, const std::filesystem::path &Target);

private:
  std::filesystem::path FRoot;
};

} // namespace glyx::test
