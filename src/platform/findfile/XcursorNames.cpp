// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/findfile/XcursorNames.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glyx {

// The name must have no dot and Folder must end in "/cursors/" with its trailing slash, so a
// Folder of "/usr/share/icons/x/cursors" never matches.
bool IsXcursorInCursorsFolder(int FolderFd, const std::string &Folder, const std::string &Name) {
  constexpr std::string_view Cursors = "/cursors/";
  if (Name.find('.') != std::string::npos || Folder.size() < Cursors.size() ||
      Folder.compare(Folder.size() - Cursors.size(), Cursors.size(), Cursors) != 0)
    return false;
  // O_NONBLOCK keeps the open from waiting on a FIFO or device node, and the regular-file check
  // below then rejects such a node before any read.
  const int fd = ::openat(FolderFd, Name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return false;
  struct stat st {};
  char magic[4] = {};
  const bool xcursor = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                       ::read(fd, magic, sizeof magic) == sizeof magic &&
                       std::memcmp(magic, "Xcur", 4) == 0;
  ::close(fd);
  return xcursor;
}

} // namespace glyx
