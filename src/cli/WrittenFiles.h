// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Commands that write many files write them as a batch (they reach the disk together) and name
// each file on the output once it is in place.
#include "cli/CliSupport.h"
#include "platform/rtl/AtomicFile.h"

#include <cstdio>
#include <filesystem>

namespace glyx::cli {

// Prints the name of a file written, one per line, as soon as it is in place.
inline void PrintWritten(const std::filesystem::path &File) {
  std::printf("%s\n", Printable(File.string()).c_str());
  std::fflush(stdout);
}

// Runs Work, which adds files to Batch (a TAtomicFileBatch, or a writer over one), and puts them
// in place. When Work fails for a file, the files added before it still land, and the failure
// goes on; a failure to put them in place is reported about Folder.
template <class Files, class Work>
void WriteBatch(Files &Batch, const std::filesystem::path &Folder, Work &&work) {
  try {
    std::forward<Work>(work)();
  } catch (const FileError &) {
    Batch.Commit();
    throw;
  }
  ForFile(Folder.empty() ? std::filesystem::path(".") : Folder, [&] { Batch.Commit(); });
}

} // namespace glyx::cli
