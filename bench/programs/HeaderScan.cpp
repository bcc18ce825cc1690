// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The bare loop the file search is measured against: every file of a tree is opened, mapped
// and its PE headers (or first bytes) read. Prints the files seen and the time taken.
// Usage: header_scan DIR
#include "BareHeaderRead.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iostream>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: header_scan DIR\n";
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t files = 0, checksum = 0;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(argv[1])) {
    if (!entry.is_regular_file())
      continue;
    checksum += BareHeaderRead(entry.path().c_str());
    ++files;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::cout << files << " files in " << ms << " ms (" << (checksum & 1) << ")\n";
  return 0;
}
