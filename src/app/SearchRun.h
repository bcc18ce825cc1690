// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One listing or search of the file list, off the window's thread: the folder walk runs on the
// search's worker (TSearchThread); a counting thread takes its matches in batches, filters
// duplicates and counts them on the counting workers; the counted rows reach the window's thread
// in batches through queued calls. The window never waits for a run: Abandon returns at once,
// and nothing of an abandoned run is delivered after it.
#include "app/FileNode.h"
#include "platform/findfile/ExaminedNames.h"
#include "platform/findfile/SearchTargets.h"

#include <QStringList>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class QObject;

namespace glyx {

class TSearchThread;

// The names the searches have examined (the duplicate filter), kept across searches and shared
// with the runs that use it.
struct TSharedNames {
  std::mutex Lock;
  TExaminedNames Names;
};

struct TSearchRequest {
  // A walk of folders, or else the given files (the command line, dropped files).
  TSearchCriteria Criteria;
  QStringList Files;
  std::shared_ptr<TSharedNames> IgnoreDuplicates; // none: every file is counted
  // Called on the worker with each folder before it is read (a test's slow disk).
  std::function<void(const std::string &Folder)> OnReadFolder;
  // A folder whose hidden temporaries of writers no longer running are removed once the walk
  // has read it; none: nothing is removed.
  std::filesystem::path StaleTemporariesIn;
};

// What a run found since its last batch, with its running totals.
struct TSearchBatch {
  std::uint64_t Generation = 0; // the run's number
  std::vector<TFileNode> Rows;  // counted files with icons, in the order found
  std::int64_t Examined = 0;    // files the walk reported so far
  QString Folder;               // the folder of the last one
  int Unreadable = 0;           // files that could not be counted so far
  // New in this batch: "PATH: MESSAGE" of the unreadable files (up to a limit in all), and the
  // given files that are not listed, "PATH: REASON".
  QStringList UnreadableFiles;
  std::vector<std::pair<QString, QString>> NotShown;
  bool Finished = false;
};

// Why the file at Path is not read: it is no regular file or cannot be examined ("not found",
// "a broken link", "Too many levels of symbolic links"); "" for a regular file.
QString WhyNotRead(const std::filesystem::path &Path);

// The row of a file with IconCount icons, with its size and last write as the file system tells
// them (nothing when it cannot).
TFileNode FileNodeOf(const QString &Path, int IconCount);

class TSearchRun {
public:
  using TDeliver = std::function<void(TSearchBatch &Batch)>;

  // The list of unreadable files names this many; a search over a whole disk may find far more.
  static constexpr int UnreadableListed = 10000;

  // Starts the run. Deliver receives its batches on Receiver's thread, never once Receiver is
  // gone or the run is abandoned.
  TSearchRun(TSearchRequest Request, std::uint64_t Generation, QObject *Receiver, TDeliver Deliver);
  // Abandons the run.
  ~TSearchRun();
  TSearchRun(const TSearchRun &) = delete;
  TSearchRun &operator=(const TSearchRun &) = delete;

  void Abandon();

private:
  struct TInbox;

  std::shared_ptr<TInbox> FInbox;       // shared with the counting thread
  std::shared_ptr<TSearchThread> FWalk; // none for given files
};

} // namespace glyx
