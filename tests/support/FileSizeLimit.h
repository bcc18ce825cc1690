// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// While it lives, no file of the process can grow past a limit: a write beyond it fails as on a
// full disk (the size-limit signal is ignored meanwhile, so the write reports the error).
#include <sys/resource.h>

#include <csignal>

namespace glyx::test {

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t Bytes) : FOldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &FOld);
    rlimit limited = FOld;
    limited.rlim_cur = Bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FOldHandler);
  }
  FileSizeLimit(const FileSizeLimit &) = delete;
  FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
  void (*FOldHandler)(int);
  rlimit FOld{};
};

} // namespace glyx::test
