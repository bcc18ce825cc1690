// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The bare work that counting a module is measured against: open the file, map it, read the DOS
// header's pointer and the PE signature and machine there, unmap, close. Returns a few of the
// bytes read (so that the compiler keeps the reads); 0 for a file that could not be read.
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

inline std::uint32_t BareHeaderRead(const char *Path) {
  const int fd = ::open(Path, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return 0;
  std::uint32_t seen = 0;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && info.st_size >= 64) {
    const auto size = static_cast<std::size_t>(info.st_size);
    void *map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (map != MAP_FAILED) {
      const auto *bytes = static_cast<const std::uint8_t *>(map);
      std::uint32_t peAt = 0;
      std::memcpy(&peAt, bytes + 0x3C, 4);
      seen = bytes[0];
      if (peAt <= size - 6)
        seen += bytes[peAt] + bytes[peAt + 4];
      ::munmap(map, size);
    }
  }
  ::close(fd);
  return seen;
}
