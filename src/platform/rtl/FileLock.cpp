// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rtl/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace glyx {

namespace fs = std::filesystem;

namespace {

// The file itself when it exists, else its folder; never blocks on a pipe or a device, and
// locks nothing (-1) for what is not a regular file: the reader or the save refuses that.
int OpenLockTarget(const fs::path &FileName) {
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT)
      return -1;
    const fs::path folder = FileName.has_parent_path() ? FileName.parent_path() : fs::path(".");
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The lock still guards FileName: the path leads to the locked file (or, for a locked folder,
// the file is still missing).
bool StillGuards(int Handle, const fs::path &FileName) {
  struct stat held {
  }, now{};
  if (::fstat(Handle, &held) != 0)
    return false;
  if (S_ISDIR(held.st_mode))
    return ::stat(FileName.c_str(), &now) != 0;
  return ::stat(FileName.c_str(), &now) == 0 && now.st_dev == held.st_dev &&
         now.st_ino == held.st_ino;
}

} // namespace

TFileEditLock::TFileEditLock(const fs::path &FileName, std::chrono::milliseconds Wait) {
  const auto deadline = std::chrono::steady_clock::now() + Wait;
  for (;;) {
    const int fd = OpenLockTarget(FileName);
    if (fd < 0)
      return; // nothing to lock: the save reports the folder's own error
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (StillGuards(fd, FileName)) {
        FHandle = fd;
        return;
      }
    } else if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      throw EFileBusy("\"" + FileName.string() + "\" is being changed by another program");
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fd);
  }
}

TFileEditLock::~TFileEditLock() {
  if (FHandle >= 0)
    ::close(FHandle);
}

} // namespace glyx
