// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What Glyphary installed into an icon theme under one name: the sizes, recorded in the theme as
// ".glyx-installed/NAME" (one size a line), so that a new install replaces exactly those files
// and a removal takes only them. A file of the name that the record does not list is someone
// else's: it is left alone (TSharedFolder). install-icon, desktop-entry and the window's "Add to
// applications menu…" keep their icons under this one record. The record holds sizes, never
// paths, so a damaged or hostile record can only name files that Glyphary itself writes.
//
// Every install and removal of a name holds the name's lock (".glyx-installed/.NAME.lock") from
// reading the record to writing it: two runs for one name never interleave, the second waits and
// then sees what the first did. The record and the lock are regular files of a few bytes; a
// link, a pipe, a device or a large file in their place is refused, never followed, waited on
// or read whole.
#include "desktop/SharedFolder.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace glyx {

class TKIcon;
class TAtomicFileBatch;

class TThemeInstall {
public:
  using TOnRemoved = std::function<void(const std::filesystem::path &)>;

  // Takes the lock of Name in Theme (waiting a few seconds at most) and reads its record.
  TThemeInstall(const std::filesystem::path &Theme, const std::string &Name);
  ~TThemeInstall();
  TThemeInstall(const TThemeInstall &) = delete;
  TThemeInstall &operator=(const TThemeInstall &) = delete;

  // The sizes the record lists (none when there is no record).
  const std::set<int> &Sizes() const { return FSizes; }
  // The file of Size: THEME/SIZExSIZE/apps/NAME.png.
  std::filesystem::path Target(int Size) const;

  // Adds to Batch one PNG per size of ThemeIconImages(Icon), making the size folders; returns
  // the sizes. Raises an error when the icon has no image of a standard size, and a TPathError
  // when a file of the name that the record does not list is in the way.
  std::vector<int> AddIcons(TAtomicFileBatch &Batch, const TKIcon &Icon);
  // Puts the batch in place so that the record covers every file of the name at each step:
  // first it lists the old sizes and the added ones, then the batch lands, the old sizes that
  // were not added are removed (each told to OnRemoved) and the record lists the added ones.
  void Commit(TAtomicFileBatch &Batch, const TOnRemoved &OnRemoved);
  // Removes every icon the record lists, then the record; returns how many icons were removed.
  int RemoveAll(const TOnRemoved &OnRemoved);

private:
  void Write(const std::set<int> &Sizes);

  TSharedFolder FTheme;
  std::string FName;
  std::filesystem::path FRecord;
  std::filesystem::path FLockFile;
  int FLock = -1;
  std::set<int> FSizes;
  std::set<int> FAdded;
};

// The names that have a record in Theme: what Glyphary installed there, at most Limit of them,
// in no particular order. Reads the record folder only, none of the records.
std::vector<std::string> RecordedNames(const std::filesystem::path &Theme, std::size_t Limit);

} // namespace glyx
