// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Serialises the edits of one file between programs: whoever reads, changes and writes back a
// library, module or icon file holds this advisory lock for the whole read-modify-write, so a
// second writer waits instead of overwriting the first one's work.
//
//   TFileEditLock lock("lib.icl");   // waits up to the bound, else raises EFileBusy
//   ... read lib.icl, change it, save it ...
//
// The lock is taken on the file itself (through symbolic links) and survives the safe save's
// rename: a waiter that gets the lock on a file since replaced takes it again on the new one.
// While the file does not exist yet, its folder is locked instead.
#include "platform/rtl/Exceptions.h"

#include <chrono>
#include <filesystem>

namespace glyx {

// "<file>" is being changed by another program.
class EFileBusy : public Exception {
public:
  using Exception::Exception;
};

class TFileEditLock {
public:
  static constexpr std::chrono::milliseconds DefaultWait{10000};

  explicit TFileEditLock(const std::filesystem::path &FileName,
                         std::chrono::milliseconds Wait = DefaultWait);
  ~TFileEditLock();
  TFileEditLock(const TFileEditLock &) = delete;
  TFileEditLock &operator=(const TFileEditLock &) = delete;

private:
  int FHandle = -1;
};

} // namespace glyx
