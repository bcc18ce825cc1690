// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What install-icon put into a theme under one name: the sizes it installed, kept in the theme
// as ".glyx-installed/NAME" (one size a line), so that --remove takes only those files and a new
// install replaces exactly them. The record holds sizes, never paths, so a damaged or hostile
// record can only name the files install-icon itself writes. Installs and removals of one name
// hold an edit lock (on ".glyx-installed/.NAME.lock") from reading the record to writing it.
#include "platform/rtl/FileLock.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace glyx::cli {

class TInstallRecord {
public:
  // Takes the lock of Name's record in Theme (made when missing) and reads the record.
  TInstallRecord(const std::filesystem::path &Theme, const std::string &Name);

  // The file install-icon writes for Size.
  std::filesystem::path Target(int Size) const;
  // The sizes the record lists (nothing when there is no record).
  const std::set<int> &Sizes() const { return FSizes; }
  // Records Sizes, replacing the record completely or not at all; no sizes removes it.
  void Write(const std::set<int> &Sizes);

private:
  std::filesystem::path FTheme;
  std::string FName;
  std::filesystem::path FFile;
  std::unique_ptr<TFileEditLock> FLock;
  std::set<int> FSizes;
};

} // namespace glyx::cli
