// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/findfile/FindFile.h"

#include "platform/findfile/Wildcard.h"
#include "platform/findfile/XcursorNames.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glyx {
namespace {

struct TListedEntry {
  std::string Name;
  unsigned char Type; // DT_* of the listing; DT_UNKNOWN when the file system does not say
};

struct TDirCloser {
  void operator()(DIR *Dir) const { closedir(Dir); }
};
using TDirHandle = std::unique_ptr<DIR, TDirCloser>;

// Name order with letters compared without regard to case; names that differ only in case keep
// their byte order, so the order is total.
bool NameOrder(const TListedEntry &A, const TListedEntry &B) {
  const std::size_t common = std::min(A.Name.size(), B.Name.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto a = static_cast<unsigned char>(FoldCase(A.Name[i]));
    const auto b = static_cast<unsigned char>(FoldCase(B.Name[i]));
    if (a != b)
      return a < b;
  }
  if (A.Name.size() != B.Name.size())
    return A.Name.size() < B.Name.size();
  return A.Name < B.Name;
}

std::vector<TListedEntry> ReadEntries(DIR *Dir) {
  std::vector<TListedEntry> entries;
  // A read error ends the listing; what was read so far is still searched.
  while (const dirent *entry = readdir(Dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..")
      entries.push_back({std::string(name), entry->d_type});
  }
  std::sort(entries.begin(), entries.end(), NameOrder);
  return entries;
}

bool IsHidden(std::string_view Name) {
  return !Name.empty() && Name.front() == '.';
}

TDateTime LocalTime(const timespec &Time) {
  return UnixTimeToLocalDateTime(Time.tv_sec, Time.tv_nsec);
}

bool Earlier(const timespec &A, const timespec &B) {
  return A.tv_sec < B.tv_sec || (A.tv_sec == B.tv_sec && A.tv_nsec < B.tv_nsec);
}

// The details of one entry, following a symbolic link to what it names; only its name and the
// Error when the entry cannot be examined (vanished, a dangling link, no permission).
TFileDetails Examine(int DirFd, const std::string &Folder, const std::string &Name) {
  TFileDetails details;
  details.Location = Folder;
  details.Name = Name;
  struct stat st {};
  if (fstatat(DirFd, Name.c_str(), &st, 0) != 0) {
    details.Error = errno;
    return details;
  }
  if (S_ISDIR(st.st_mode))
    details.Attributes |= faDirectory;
  else if (!S_ISREG(st.st_mode))
    details.Attributes |= faSysFile;
  if (IsHidden(Name))
    details.Attributes |= faHidden;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    details.Attributes |= faReadOnly;
  details.Size = static_cast<std::int64_t>(st.st_size);
  details.CreatedTime = LocalTime(Earlier(st.st_ctim, st.st_mtim) ? st.st_ctim : st.st_mtim);
  details.ModifiedTime = LocalTime(st.st_mtim);
  details.AccessedTime = LocalTime(st.st_atim);
  return details;
}

// Whether a matching entry is reported: it carries none of the rejected attributes, or it is a
// visible entry that can be no file to read and the search names those.
bool Reported(const TFileDetails &Entry, std::uint32_t RejectedAttributes, bool ReportUnreadable) {
  if (Entry.Error != 0)
    return ReportUnreadable && !IsHidden(Entry.Name);
  if ((Entry.Attributes & RejectedAttributes) == 0)
    return true;
  return ReportUnreadable && (Entry.Attributes & (faSysFile | faHidden | faDirectory)) == faSysFile;
}

bool IsFolder(int DirFd, const TListedEntry &Entry) {
  if (Entry.Type == DT_DIR)
    return true;
  if (Entry.Type != DT_LNK && Entry.Type != DT_UNKNOWN)
    return false;
  struct stat st {};
  return fstatat(DirFd, Entry.Name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

struct TFindFile::TRun {
  bool Subfolders;
  std::uint32_t RejectedAttributes;
  bool ReportUnreadable;
  std::vector<TWildcard> Masks;                  // of the current target
  std::set<std::pair<dev_t, ino_t>> SeenFolders; // of the current target
  std::set<std::pair<dev_t, ino_t>> SkippedFolders;
};

void TFindFile::Execute() {
  if (FBusy)
    return;
  FBusy = true;
  struct TBusyReset {
    std::atomic<bool> &Busy;
    ~TBusyReset() { Busy = false; }
  } busyReset{FBusy};
  FAborted = false;
  if (FStopped) // after clearing: a Stop from another thread meanwhile is never lost
    FAborted = true;
  FLastProcessMessages = std::chrono::steady_clock::now();

  // A failing handler ends the search, but the finish event still comes (the user interface
  // leaves its search mode there) before the failure leaves Execute.
  std::exception_ptr failure;
  try {
    const std::vector<TSearchTarget> targets = BuildSearchTargets(Criteria);
    TRun run{
        Criteria.Subfolders, Criteria.RejectedAttributes, Criteria.ReportUnreadable, {}, {}, {}};
    for (const std::string &folder : Criteria.SkippedFolders) {
      struct stat st {};
      if (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        run.SkippedFolders.emplace(st.st_dev, st.st_ino);
    }
    if (OnSearchBegin)
      OnSearchBegin(*this);
    for (const TSearchTarget &target : targets) {
      if (FAborted)
        break;
      run.Masks.clear();
      for (const std::string &mask : target.Masks)
        run.Masks.emplace_back(mask);
      run.SeenFolders.clear();
      SearchFolder(run, target.Folder);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (OnSearchFinish)
    OnSearchFinish(*this);
  if (failure)
    std::rethrow_exception(failure);
}

void TFindFile::Abort() {
  if (FBusy)
    FAborted = true;
}

void TFindFile::Stop() {
  FStopped = true;
  FAborted = true;
}

void TFindFile::SearchFolder(TRun &Run, const std::string &Folder) {
  if (OnReadFolder)
    OnReadFolder(Folder);
  if (FAborted)
    return;
  const int fd = open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return;
  struct stat st {};
  TDirHandle dir(fstat(fd, &st) == 0 ? fdopendir(fd) : nullptr);
  if (!dir) {
    close(fd);
    return;
  }
  // A skipped folder is searched only as a target of its own, never entered from outside.
  const bool target = Run.SeenFolders.empty();
  if (!target && Run.SkippedFolders.contains({st.st_dev, st.st_ino}))
    return;
  if (!Run.SeenFolders.emplace(st.st_dev, st.st_ino).second)
    return;

  const std::vector<TListedEntry> entries = ReadEntries(dir.get());
  OfferProcessMessages();

  for (const TWildcard &mask : Run.Masks) {
    for (const TListedEntry &entry : entries) {
      if (FAborted)
        return;
      if (!mask.Matches(entry.Name) &&
          !(mask.Matches(entry.Name + ".cur") && IsXcursorInCursorsFolder(fd, Folder, entry.Name)))
        continue;
      const TFileDetails details = Examine(fd, Folder, entry.Name);
      if (!Reported(details, Run.RejectedAttributes, Run.ReportUnreadable))
        continue;
      if (OnFileMatch)
        OnFileMatch(*this, details);
      OfferProcessMessages();
    }
  }
  if (!Run.Subfolders)
    return;

  std::vector<std::string> subfolders;
  for (const TListedEntry &entry : entries)
    if (!IsHidden(entry.Name) && IsFolder(fd, entry))
      subfolders.push_back(entry.Name);
  dir.reset(); // deep trees must not hold one descriptor per level

  for (const std::string &name : subfolders) {
    if (FAborted)
      return;
    SearchFolder(Run, Folder + name + '/');
  }
}

void TFindFile::OfferProcessMessages() {
  if (!OnProcessMessages)
    return;
  const auto now = std::chrono::steady_clock::now();
  if (now - FLastProcessMessages < ProcessMessagesInterval)
    return;
  FLastProcessMessages = now;
  OnProcessMessages(*this);
}

} // namespace glyx
