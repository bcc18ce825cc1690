// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A folder that Glyphary shares with the user and other programs (an icon theme, the
// applications folder, a cursor theme). What Glyphary did not put there is not its own: such a
// file is never replaced or removed, and nothing is made, written or removed through a symbolic
// link below the folder, which could lead out of it (the folder itself may be a link). Whether a
// file is Glyphary's is known to the caller (a record, a mark in the file); this class keeps the
// rest of the rule.
//
//   const TSharedFolder theme(Theme);
//   theme.CheckWrite(target, recorded.contains(size)); // refuses someone else's file
//   theme.MakeFolders(target.parent_path());
//   ... write target ...
//   theme.Remove(target);                            // only what is ours, never through a link
//   theme.RemoveEmptyFolders(target.parent_path());
#include <filesystem>
#include <vector>

namespace glyx {

class TSharedFolder {
public:
  explicit TSharedFolder(std::filesystem::path Root) : FRoot(std::move(Root)) {}
  const std::filesystem::path &Root() const { return FRoot; }

  // Makes Folder (the root or below it) and the missing folders on the way; raises a TPathError
  // where something on the way below the root is a link or not a folder.
  void MakeFolders(const std::filesystem::path &Folder) const;
  // Raises a TPathError unless Target may be written: the folders on the way below the root are
  // folders, not links, and Target is missing or, when Ours, a regular file (not a link).
  void CheckWrite(const std::filesystem::path &Target, bool Ours) const;
  // Removes Target, which the caller knows to be its own; false when it is missing. Raises a
  // TPathError when it is a link or not a regular file, or lies behind a link below the root.
  bool Remove(const std::filesystem::path &Target) const;
  // Removes Folder and the folders above it, up to but not including the root, as long as they
  // are empty; a link is never removed.
  void RemoveEmptyFolders(const std::filesystem::path &Folder) const;

private:
  // The folders from the root (excluded) down to Folder (included), outermost first; raises a
  // TPathError when Folder is not below the root.
  std::vector<std::filesystem::path> FoldersBelowRoot(const std::filesystem::path &Folder) const;
  void CheckFoldersOnTheWay(const std::filesystem::path &Target) const;

  std::filesystem::path FRoot;
};

} // namespace glyx
