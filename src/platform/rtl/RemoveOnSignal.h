#pragma once
// Files to remove when the process is ended by SIGINT or SIGTERM: the temporary file of a write
// in progress, so that an interrupted write leaves nothing behind. The first registration
// installs handlers for the two signals (unless the program set its own); a handler removes
// every registered file, then ends the process as the signal would have.
//
//   TRemoveOnSignal guard(temporary);   // registered while guard lives
//
// Up to 128 files can be registered at once (a batch of writes, or one per thread writing); beyond
// that a file is simply not removed on a signal and the next write into its folder clears it
// away.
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

} // namespace glyx
