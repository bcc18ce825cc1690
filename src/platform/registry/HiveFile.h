// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One hive file on disk and its content in memory. Reads reload the file when another process
// has replaced it. Changes are made under an advisory lock on "<file>.lock": the current file
// is read again, the change applied and the whole hive written atomically, so concurrent
// writers never lose each other's values and a crash never leaves a partial file. A file that
// cannot be parsed (or is larger than any settings file could be) is renamed to
// "<file>.damaged-<time>" and the hive starts empty.
#include "platform/registry/KeyTree.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace glyx {

// Settings take a few kilobytes; a file of more than 4 MB counts as damaged rather than costing
// the start seconds and hundreds of megabytes (a hive in memory takes about ten times its file).
inline constexpr std::uint64_t MaxHiveFileBytes = 4 << 20;
// How long a change waits for another program's lock before it is given up as not written.
inline constexpr std::chrono::milliseconds HiveLockWait{1000};

class HiveFile {
public:
  // RootName is the key name that the file's paths start with ("HKEY_CURRENT_USER"). A
  // read-only hive is never written nor renamed; when damaged it reads as empty.
  HiveFile(std::filesystem::path File, std::u16string RootName, bool ReadOnly);

  const std::filesystem::path &File() const { return FFile; }
  bool ReadOnly() const { return FReadOnly; }

  // The current content (empty when the file is missing or cannot be read).
  std::shared_ptr<const RegKey> Read();

  // Runs Change on a copy of the current content and writes the result when Change returns
  // ERROR_SUCCESS and altered something. Returns Change's result, ERROR_ACCESS_DENIED for a
  // read-only hive, ERROR_CANTREAD when the file exists but cannot be read (it is then left
  // alone), ERROR_CANTWRITE when writing fails (the previous file stays).
  LSTATUS Modify(const std::function<LSTATUS(RegKey &Root)> &Change);

  // How often this object wrote the file.
  std::uint64_t Writes() const;
  // Where the last damaged file was kept aside ("" when none was).
  std::filesystem::path SetAsidePath() const;
  // Whether the file existed but could not be read the last time it was tried.
  bool Unreadable() const;

private:
  struct Signature {
    bool Exists = false;
    std::uint64_t Device = 0, Inode = 0, Size = 0;
    std::int64_t ModifiedNs = 0;
    bool operator==(const Signature &) const = default;
  };
  enum class LoadResult { Loaded, Damaged, Unreadable };

  Signature CurrentSignature() const;
  LoadResult Load(RegKey &Root, Signature &Seen) const;
  void SetAside();

  std::filesystem::path FFile;
  std::u16string FRootName;
  bool FReadOnly;
  mutable std::mutex FLock;
  std::shared_ptr<const RegKey> FContent;
  Signature FSignature;
  bool FLoaded = false;
  std::uint64_t FWrites = 0;
  std::filesystem::path FSetAsidePath;
  bool FUnreadable = false;
};

} // namespace glyx
