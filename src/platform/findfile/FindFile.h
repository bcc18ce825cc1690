// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The folder-search component: lists folders, optionally with all their subfolders, for the
// entries that match masks, and reports each through events, all on the thread that runs Execute
// (TSearchThread runs it on a worker thread of its own).
//
// Each target folder is listed once; for each of its masks in order, the matching entries that
// carry none of the rejected attributes are reported (an entry matching two masks is reported
// twice). With Subfolders set, each subfolder that is not hidden is then searched the same way,
// depth first. Listings are taken in name order, letters compared without regard to case (ties by
// bytes): the order the user sees in a file manager, the same on every file system and every run
// (the raw order of a directory listing is a file-system hash order). Symbolic links are
// followed; each folder (device and inode) is searched at most once per target, so a link loop
// ends. A folder that cannot be opened or read is skipped without a message, and so is an entry
// that vanished or cannot be examined, unless the criteria ask to report the unreadable ones.
#include "platform/findfile/SearchTargets.h"
#include "platform/rtl/DateTime.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace glyx {

class TWildcard;

struct TFileDetails {
  std::filesystem::path Location; // the folder, with its trailing "/"
  std::string Name;
  std::uint32_t Attributes = 0; // TFileAttribute bits
  std::int64_t Size = 0;
  // Local times. Created is the inode's change time or its modification time, whichever is
  // earlier (the file systems do not all record a birth time).
  TDateTime CreatedTime = 0;
  TDateTime ModifiedTime = 0;
  TDateTime AccessedTime = 0;
  // The errno of examining it when that failed (a dangling link, a link loop); only Location and
  // Name are then set.
  int Error = 0;
};

class TFindFile {
public:
  using TNotifyEvent = std::function<void(TFindFile &Sender)>;
  using TFileMatchEvent = std::function<void(TFindFile &Sender, const TFileDetails &FileInfo)>;

  // Read when Execute starts; changes made by a handler during a search apply to the next one.
  TSearchCriteria Criteria;

  // Events, in this order: begin once, a match per reported entry, finish once (also after an
  // abort, and also when a handler threw: the exception leaves Execute after OnSearchFinish).
  TNotifyEvent OnSearchBegin;
  TFileMatchEvent OnFileMatch;
  TNotifyEvent OnSearchFinish;

  // Lets the user interface handle its pending events during a search (repaint, a click on
  // "Cancel" that calls Abort). It is offered after every reported entry and after every folder
  // read, and called when at least ProcessMessagesInterval has passed since the search began or
  // since its last call; 0 calls it at every offer.
  TNotifyEvent OnProcessMessages;
  std::chrono::milliseconds ProcessMessagesInterval{0};

  // Called with each folder (with its trailing "/") before it is opened: a test stands in a slow
  // or hung disk here.
  std::function<void(const std::string &Folder)> OnReadFolder;

  // Runs the whole search and returns when it has finished or been aborted. Does nothing while a
  // search runs (for instance when called again from a handler). Handlers may call Abort and
  // change Criteria, but must neither destroy this object nor replace the handler that runs.
  void Execute();
  bool Busy() const { return FBusy; }
  // Stops a running search before its next entry; does nothing when no search runs.
  void Abort();
  // Whether the last search was aborted.
  bool Aborted() const { return FAborted; }
  // Stops the running search and every later one, from any thread: the search's owner gave it
  // up.
  void Stop();
  bool Stopped() const { return FStopped; }

private:
  struct TRun;

  void SearchFolder(TRun &Run, const std::string &Folder);
  void OfferProcessMessages();

  // Read by other threads (Abort, Stop).
  std::atomic<bool> FBusy = false;
  std::atomic<bool> FAborted = false;
  std::atomic<bool> FStopped = false;
  std::chrono::steady_clock::time_point FLastProcessMessages;
};

} // namespace glyx
