// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Files to remove when the process is ended by SIGINT, SIGTERM or SIGHUP: the temporary file of a
// write in progress, so that an interrupted write leaves nothing behind. The first registration
// installs handlers for the three signals (unless the program set its own); a handler removes
// every registered file, then ends the process as the signal would have.
//
//   TRemoveOnSignal guard(temporary);   // registered while guard lives
//
// Up to 128 files can be registered at once (a batch of writes, or one per thread writing); beyond
// that a file is simply not removed on a signal and the next write into its folder clears it
// away.
#include <csignal>
#include <filesystem>

namespace glyx {

class TRemoveOnSignal {
public:
  explicit TRemoveOnSignal(const std::filesystem::path &FileName);
  ~TRemoveOnSignal();
  TRemoveOnSignal(const TRemoveOnSignal &) = delete;
  TRemoveOnSignal &operator=(const TRemoveOnSignal &) = delete;

private:
  int FSlot = -1;
};

// Holds back SIGINT, SIGTERM and SIGHUP for the calling thread while it lives; one that came
// meanwhile is delivered when it ends. Files that must land together are put in place under it,
// so that a signal ends the command before or after them, never between them.
class TSignalsHeld {
public:
  TSignalsHeld();
  ~TSignalsHeld();
  TSignalsHeld(const TSignalsHeld &) = delete;
  TSignalsHeld &operator=(const TSignalsHeld &) = delete;

private:
  sigset_t FPrevious;
};

} // namespace glyx
