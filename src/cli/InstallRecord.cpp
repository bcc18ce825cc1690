// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/InstallRecord.h"

#include "desktop/IconTheme.h"
#include "platform/rtl/AtomicFile.h"

#include <fstream>

namespace glyx::cli {

namespace {

constexpr const char *RecordFolder = ".glyx-installed";
constexpr int LargestSize = 1024; // above any theme size; a larger number is no size

} // namespace

TInstallRecord::TInstallRecord(const std::filesystem::path &Theme, const std::string &Name)
    : FTheme(Theme), FName(Name), FFile(Theme / RecordFolder / Name) {
  std::filesystem::create_directories(FFile.parent_path());
  // The lock is taken on a file of its own that is made once and never replaced (the record is,
  // and a missing one would leave the folder to lock instead): every install and removal of the
  // name locks the same file. Names never start with a dot, so ".NAME.lock" is no record.
  const std::filesystem::path lock = FFile.parent_path() / ("." + Name + ".lock");
  std::ofstream(lock, std::ios::app).flush();
  FLock = std::make_unique<TFileEditLock>(lock);
  std::ifstream record(FFile);
  for (std::string line; std::getline(record, line);)
    if (!line.empty() && line.size() <= 4 && line.find_first_not_of("0123456789") == line.npos)
      if (const int size = std::stoi(line); size > 0 && size <= LargestSize)
        FSizes.insert(size);
}

std::filesystem::path TInstallRecord::Target(int Size) const {
  return ThemeIconPath(FTheme, Size, FName);
}

void TInstallRecord::Write(const std::set<int> &Sizes) {
  if (Sizes.empty()) {
    std::filesystem::remove(FFile);
  } else {
    std::string text;
    for (const int size : Sizes)
      text += std::to_string(size) + "\n";
    WriteFileAtomically(FFile, [&](TStream &Stream) {
      Stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    });
  }
  FSizes = Sizes;
}

} // namespace glyx::cli
