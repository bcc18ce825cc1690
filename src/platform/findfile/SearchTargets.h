// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a search looks for (the criteria) and the folders it visits with their masks (the targets).
#include <cstdint>
#include <string>
#include <vector>

namespace glyx {

// Attribute bits of a listed entry, with the values the platform's directory listings use.
enum TFileAttribute : std::uint32_t {
  faReadOnly = 0x01,  // no write permission bit is set
  faHidden = 0x02,    // the name starts with "."
  faSysFile = 0x04,   // neither a regular file nor a folder (device, socket, FIFO)
  faDirectory = 0x10, // a folder
};

struct TSearchCriteria {
  std::string Location;           // folders separated by ";"
  std::string FileName;           // masks separated by ";"; none means "*.*"
  std::vector<std::string> Paths; // each a folder, "/", and a mask; no mask means "*.*"
  bool Subfolders = false;
  // An entry carrying any of these attributes is not reported. By default only visible regular
  // files are.
  std::uint32_t RejectedAttributes = faHidden | faSysFile | faDirectory;
  // Also reports the visible entries that match but can be no file to read: those that cannot be
  // examined (with their Error) and those neither a regular file nor a folder (faSysFile), so
  // that a listing can name them with their reasons.
  bool ReportUnreadable = false;
  // Folders that a search with subfolders does not enter from outside (compared as the same
  // folder on disk, so a link to one is not entered either); a target inside one is searched.
  std::vector<std::string> SkippedFolders;
};

// The kernel's pseudo file systems: their files are no icons and partly cannot be read, so
// searches of the window and of glyx leave them out unless started inside them.
inline const std::vector<std::string> PseudoFileSystemFolders = {"/proc", "/sys", "/dev", "/run"};

struct TSearchTarget {
  std::string Folder; // with exactly one trailing "/"; "./" for the current folder
  std::vector<std::string> Masks;
};

// The folders of Location (each with the masks of FileName), then those of Paths. Entries that name
// the same folder become one target whose masks accumulate in the order added; targets keep the
// order in which their folder first appeared. Folders are compared as written, apart from trailing
// "/" ("/a/b" and "/a/b/" are one folder). Blanks around the masks of FileName are ignored, and so
// are empty items of Location and FileName.
std::vector<TSearchTarget> BuildSearchTargets(const TSearchCriteria &Criteria);

} // namespace glyx
