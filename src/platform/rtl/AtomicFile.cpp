// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rtl/AtomicFile.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RemoveOnSignal.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace glyx {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void RefuseTarget(const fs::path &FileName, const std::string &Reason) {
  throw EFCreateError("Cannot create file \"" + FileName.string() + "\". " + Reason);
}

// Where FileName leads after every symbolic link on the way (a dangling link leads to the file
// it names, which the write then creates).
fs::path FollowLinks(const fs::path &FileName) {
  fs::path path = FileName;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error)))
      return path;
    const fs::path link = fs::read_symlink(path, error);
    if (error)
      return path;
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  RefuseTarget(FileName, std::strerror(ELOOP));
}

// An existing target must be a regular file that may be written. True when there is one.
bool CheckTarget(const fs::path &FileName, const fs::path &Target) {
  struct stat info {};
  if (::lstat(Target.c_str(), &info) != 0)
    return false;
  if (S_ISDIR(info.st_mode))
    RefuseTarget(FileName, "Is a directory");
  if (!S_ISREG(info.st_mode))
    RefuseTarget(FileName, "Not a regular file");
  if ((info.st_mode & 0222) == 0)
    RefuseTarget(FileName, "The file is read-only");
  if (::access(Target.c_str(), W_OK) != 0) // a read-only file system says so in its own words
    RefuseTarget(FileName, errno == EROFS ? std::strerror(EROFS) : "The file is read-only");
  return true;
}

// Temporary files are named ".<target name>.~glyx<pid>-XXXXXX" beside the target, the target's
// name shortened so that the whole name fits the file system's limit of NAME_MAX bytes.
std::string TemporaryPrefix(const fs::path &Target) {
  constexpr std::size_t Reserved = 1 + 6 + 10 + 1 + 6; // ".", ".~glyx", pid, "-", XXXXXX
  const std::string name = Target.filename().string();
  return "." + name.substr(0, NAME_MAX - Reserved) + ".~glyx";
}

} // namespace

void RemoveStaleTemporaries(const fs::path &Folder) {
  static std::mutex lock;
  static std::set<fs::path> swept;
  {
    std::error_code error;
    const std::lock_guard guard(lock);
    if (!swept.insert(fs::absolute(Folder, error)).second)
      return;
  }
  std::error_code error;
  for (fs::directory_iterator entry(Folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    const auto mark = name.rfind(".~glyx");
    if (name.empty() || name[0] != '.' || mark == std::string::npos)
      continue;
    const std::string_view rest = std::string_view(name).substr(mark + 6);
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 10 ||
        rest.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    const long pid = std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      std::error_code ignored;
      fs::remove(entry->path(), ignored);
    }
  }
}

namespace {

// Creates the unique temporary file beside Target (mode 0600 until renamed), open for writing.
std::pair<fs::path, int> CreateTemporaryBeside(const fs::path &FileName, const fs::path &Target) {
  const fs::path folder = Target.has_parent_path() ? Target.parent_path() : fs::path(".");
  RemoveStaleTemporaries(folder);
  std::string pattern =
      (folder / (TemporaryPrefix(Target) + std::to_string(::getpid()) + "-XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0)
    RefuseTarget(FileName, std::strerror(errno));
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  return {pattern, fd};
}

// The process's file creation mask, read once (reading it means setting it).
mode_t CreationMask() {
  static const mode_t mask = [] {
    const mode_t value = ::umask(0);
    ::umask(value);
    return value;
  }();
  return mask;
}

// The permissions an existing target had; a new file gets the usual 0666 & ~umask.
void GivePermissions(int Temporary, const fs::path &Target) {
  struct stat info {};
  const mode_t mode =
      ::stat(Target.c_str(), &info) == 0 ? info.st_mode & 07777 : 0666 & ~CreationMask();
  ::fchmod(Temporary, mode);
}

// A target checked and its temporary created beside it.
struct TemporaryFile {
  fs::path Target;
  fs::path File;
  std::unique_ptr<TFileStream> Stream; // open until written
  bool Flushed = true;                 // waits for the disk before it replaces the target
};

TemporaryFile PrepareTemporary(const fs::path &FileName, TFlush Flush) {
  const fs::path target = FollowLinks(FileName);
  const bool replacing = CheckTarget(FileName, target);
  auto [file, handle] = CreateTemporaryBeside(FileName, target);
  auto stream = std::make_unique<TFileStream>(file, handle);
  return {target, std::move(file), std::move(stream), Flush == TFlush::Always || replacing};
}

// Writes the content and gives the temporary its permissions; the file stays open for the flush.
void WriteTemporary(TemporaryFile &Into, const std::function<void(TStream &)> &WriteContent) {
  WriteContent(*Into.Stream);
  GivePermissions(Into.Stream->Handle(), Into.Target);
}

void Replace(const fs::path &FileName, const TemporaryFile &With) {
  if (std::rename(With.File.c_str(), With.Target.c_str()) != 0)
    RefuseTarget(FileName, std::strerror(errno));
}

void RemoveQuietly(const fs::path &File) {
  std::error_code ignored;
  fs::remove(File, ignored);
}

// Flushes every file in Streams to disk: the writes of all of them are started first, then each
// is waited for, so that the disk takes them together rather than one after the other.
void FlushAll(const std::vector<TFileStream *> &Streams) {
  for (TFileStream *stream : Streams)
    ::sync_file_range(stream->Handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
  for (TFileStream *stream : Streams)
    stream->Sync();
}

} // namespace

void WriteFileAtomically(const fs::path &FileName,
                         const std::function<void(TStream &)> &WriteContent, TFlush Flush,
                         const std::function<void()> &BeforeReplace) {
  TemporaryFile temporary = PrepareTemporary(FileName, Flush);
  const TRemoveOnSignal removedOnInterrupt(temporary.File);
  try {
    WriteTemporary(temporary, WriteContent);
    if (temporary.Flushed)
      temporary.Stream->Sync();
    temporary.Stream.reset();
    if (BeforeReplace)
      BeforeReplace();
    Replace(FileName, temporary);
  } catch (...) {
    RemoveQuietly(temporary.File);
    throw;
  }
}

struct TAtomicFileBatch::Pending {
  fs::path FileName;
  TemporaryFile Written;
  std::unique_ptr<TRemoveOnSignal> Guard;
};

TAtomicFileBatch::TAtomicFileBatch(std::function<void(const fs::path &)> OnWritten, TFlush Flush)
    : FOnWritten(std::move(OnWritten)), FFlush(Flush) {}

TAtomicFileBatch::~TAtomicFileBatch() {
  for (const Pending &file : FPending)
    RemoveQuietly(file.Written.File);
}

void TAtomicFileBatch::Add(const fs::path &FileName,
                           const std::function<void(TStream &)> &WriteContent) {
  TemporaryFile temporary = PrepareTemporary(FileName, FFlush);
  auto guard = std::make_unique<TRemoveOnSignal>(temporary.File);
  try {
    WriteTemporary(temporary, WriteContent);
  } catch (...) {
    RemoveQuietly(temporary.File);
    throw;
  }
  FPending.push_back({FileName, std::move(temporary), std::move(guard)});
  if (FPending.size() >= MaxPendingFiles)
    Commit();
}

void TAtomicFileBatch::Commit() {
  std::vector<TFileStream *> streams;
  for (const Pending &file : FPending)
    if (file.Written.Flushed)
      streams.push_back(file.Written.Stream.get());
  FlushAll(streams);
  // The files land together: a signal waits until they are in place, and they are named only
  // then, so that an output that blocks or fails never leaves the batch half in place.
  std::vector<fs::path> written;
  std::exception_ptr failure;
  {
    const TSignalsHeld held;
    try {
      for (; !FPending.empty(); FPending.erase(FPending.begin())) {
        Pending &file = FPending.front();
        file.Written.Stream.reset();
        Replace(file.FileName, file.Written);
        written.push_back(file.FileName);
      }
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (FOnWritten)
    for (const fs::path &file : written)
      FOnWritten(file);
  if (failure)
    std::rethrow_exception(failure);
}

} // namespace glyx
