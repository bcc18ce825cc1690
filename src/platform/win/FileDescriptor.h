// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An open file descriptor, closed when it goes out of scope; negative when the open failed.
#include <unistd.h>

namespace glyx {

class FileDescriptor {
public:
  explicit FileDescriptor(int Fd) : FFd(Fd) {}
  ~FileDescriptor() {
    if (FFd >= 0)
      ::close(FFd);
  }
  FileDescriptor(const FileDescriptor &) = delete;
  FileDescriptor &operator=(const FileDescriptor &) = delete;
  int Get() const { return FFd; }

private:
  int FFd;
};

} // namespace glyx
