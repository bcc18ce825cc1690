// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Writing a file so that it is either complete or not there at all: the content goes to a
// private temporary file beside the target, is flushed to disk (see TFlush) and renamed over the
// target. A failure removes the temporary file and leaves any previous file untouched, and so
// does SIGINT, SIGTERM or SIGHUP while the content is written.
//
// The target is where a symbolic link leads (the link stays a link). An existing target that
// is not a regular file (a folder, a pipe, a device) or is read-only is refused. Temporary
// files that killed runs left in the target's folder are removed at the first write there.
#include "platform/rtl/Streams.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace glyx {

// When a safe write waits for its content to reach the disk before the rename.
// - Always: files whose loss in a crash would lose the user's data: the settings, an icon
//   library edited in place, its backup.
// - WhenReplacing: exports, which write new files from sources that are still there (icons,
//   images and PNGs saved or dragged out, `glyx png`, `extract`, `export`, `make-icon`,
//   `install-icon`). A new file is renamed into place without waiting: after a crash it may be
//   missing or empty, never a mix, and the export can be run again. One that replaces an
//   existing file the user had is flushed first, as with Always.
enum class TFlush { Always, WhenReplacing };

// BeforeReplace runs once the new content is complete (and flushed, when it is), just before it
// replaces the target; an error it raises leaves the target as it was (the safe save keeps its
// backup there).
void WriteFileAtomically(const std::filesystem::path &FileName,
                         const std::function<void(TStream &)> &WriteContent,
                         TFlush Flush = TFlush::Always,
                         const std::function<void()> &BeforeReplace = {});

// Removes the temporary files that writers no longer running left in Folder (a process that is
// gone; never one of a live process): once per folder and process, so that a command writing
// thousands of files into one folder lists it once.
void RemoveStaleTemporaries(const std::filesystem::path &Folder);

class TRemoveOnSignal;

// Many files written as WriteFileAtomically writes one, with one flush to disk for a group of
// them instead of one per file (a command writing thousands of small files would otherwise spend
// most of its time waiting for the disk); with TFlush::WhenReplacing only the files that replace
// existing ones are flushed. Add writes a file's temporary; every MaxPendingFiles files, and at
// Commit, the temporaries are flushed together and renamed over their targets in the order they
// were added. A batch ended without Commit (an error, a
// cancelled command) removes the temporaries it still holds, and so do SIGINT, SIGTERM and
// SIGHUP. Those signals wait while a commit puts its files in place, so the files of one commit
// land together or not at all.
class TAtomicFileBatch {
public:
  static constexpr std::size_t MaxPendingFiles = 120;

  // OnWritten is told each file once it has replaced its target.
  explicit TAtomicFileBatch(std::function<void(const std::filesystem::path &)> OnWritten = {},
                            TFlush Flush = TFlush::Always);
  ~TAtomicFileBatch();
  TAtomicFileBatch(const TAtomicFileBatch &) = delete;
  TAtomicFileBatch &operator=(const TAtomicFileBatch &) = delete;

  void Add(const std::filesystem::path &FileName,
           const std::function<void(TStream &)> &WriteContent);
  void Commit();

private:
  struct Pending;
  std::function<void(const std::filesystem::path &)> FOnWritten;
  TFlush FFlush;
  std::vector<Pending> FPending;
};

} // namespace glyx
