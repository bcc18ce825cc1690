// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/ThemeInstall.h"

#include "desktop/IconTheme.h"
#include "desktop/PathError.h"
#include "icons/IconExport.h"
#include "icons/KIcon.h"
#include "platform/rtl/AtomicFile.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glyx {

namespace fs = std::filesystem;

namespace {

constexpr const char *RecordFolder = ".glyx-installed";
// A record lists at most a few sizes of a few digits; anything longer is no record.
constexpr std::size_t RecordLimit = 4096;
constexpr auto LockWait = std::chrono::seconds(10);

class TDescriptor {
public:
  explicit TDescriptor(int Fd) : FFd(Fd) {}
  ~TDescriptor() {
    if (FFd >= 0)
      ::close(FFd);
  }
  TDescriptor(const TDescriptor &) = delete;
  TDescriptor &operator=(const TDescriptor &) = delete;
  int Get() const { return FFd; }
  int Release() { return std::exchange(FFd, -1); }

private:
  int FFd;
};

[[noreturn]] void Fail(const fs::path &Path, int Error) {
  throw TPathError(Path, Error == ELOOP ? "A symbolic link: it is not followed, replaced or removed"
                                        : std::system_category().message(Error));
}

// Fd's file must be a regular one of at most Limit bytes; returns its size.
std::size_t CheckRegular(int Fd, const fs::path &Path, std::size_t Limit) {
  struct stat info {};
  if (::fstat(Fd, &info) != 0)
    Fail(Path, errno);
  if (!S_ISREG(info.st_mode))
    throw TPathError(Path, "Not a regular file");
  if (static_cast<std::uint64_t>(info.st_size) > Limit)
    throw TPathError(Path, "Too large for what Glyphary keeps there");
  return static_cast<std::size_t>(info.st_size);
}

// Whether Path still names the file open as Fd (the lock file is removed with the last record).
bool StillNames(int Fd, const fs::path &Path) {
  struct stat held {
  }, now{};
  return ::fstat(Fd, &held) == 0 && ::lstat(Path.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
         held.st_ino == now.st_ino;
}

// Opens (making it when missing) and locks Lock, waiting LockWait at most.
int TakeLock(const fs::path &Lock) {
  const auto deadline = std::chrono::steady_clock::now() + LockWait;
  for (;;) {
    TDescriptor fd(
        ::open(Lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    if (fd.Get() < 0)
      Fail(Lock, errno);
    CheckRegular(fd.Get(), Lock, RecordLimit);
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) {
      if (StillNames(fd.Get(), Lock))
        return fd.Release();
      continue; // removed by the run that held it: lock the new one
    }
    if (errno != EWOULDBLOCK && errno != EINTR)
      Fail(Lock, errno);
    if (std::chrono::steady_clock::now() >= deadline)
      throw TPathError(Lock, "Another run of Glyphary is installing this name");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The sizes a record lists; none when it is missing.
std::set<int> ReadRecord(const fs::path &Record) {
  TDescriptor fd(::open(Record.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) {
    if (errno == ENOENT)
      return {};
    Fail(Record, errno);
  }
  std::string text(CheckRegular(fd.Get(), Record, RecordLimit), '\0');
  const ssize_t read = ::read(fd.Get(), text.data(), text.size());
  if (read < 0)
    Fail(Record, errno);
  text.resize(static_cast<std::size_t>(read));
  std::set<int> sizes;
  for (std::string_view rest = text; !rest.empty();) {
    const std::string_view line = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    int size = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), size);
    if (error == std::errc() && end == line.data() + line.size() &&
        std::find(std::begin(ThemeIconSizes), std::end(ThemeIconSizes), size) !=
            std::end(ThemeIconSizes))
      sizes.insert(size);
  }
  return sizes;
}

} // namespace

TThemeInstall::TThemeInstall(const fs::path &Theme, const std::string &Name)
    : FTheme(Theme), FName(Name), FRecord(Theme / RecordFolder / Name),
      FLockFile(FRecord.parent_path() / ("." + Name + ".lock")) {
  FTheme.MakeFolders(FRecord.parent_path());
  // The lock is a file of its own that is never replaced (the record is), so every install and
  // removal of the name locks the same file; it goes only with the name's last icon. Names never
  // start with a dot, so ".NAME.lock" is no record.
  FLock = TakeLock(FLockFile);
  try {
    FSizes = ReadRecord(FRecord);
  } catch (...) {
    ::close(FLock);
    throw;
  }
}

TThemeInstall::~TThemeInstall() {
  if (FSizes.empty()) {
    ::unlink(FLockFile.c_str());
    FTheme.RemoveEmptyFolders(FRecord.parent_path());
  }
  ::close(FLock);
}

fs::path TThemeInstall::Target(int Size) const {
  return ThemeIconPath(FTheme.Root(), Size, FName);
}

std::vector<int> TThemeInstall::AddIcons(TAtomicFileBatch &Batch, const TKIcon &Icon) {
  const std::map<int, int> images = ThemeIconImages(Icon);
  if (images.empty())
    throw std::runtime_error(NoThemeSizeMessage);
  // Nothing is made before every file is known to be free for this name.
  for (const auto &[size, image] : images)
    FTheme.CheckWrite(Target(size), FSizes.contains(size));
  std::vector<int> sizes;
  for (const auto &[size, image] : images) {
    const fs::path target = Target(size);
    FTheme.MakeFolders(target.parent_path());
    AboutPath(target, [&, image = image] {
      Batch.Add(target, [&](TStream &Stream) {
        WriteIconImage(Icon, image, TImageFileKind::Png, {.Transparent = true}, Stream);
      });
    });
    sizes.push_back(size);
    FAdded.insert(size);
  }
  return sizes;
}

void TThemeInstall::Commit(TAtomicFileBatch &Batch, const TOnRemoved &OnRemoved) {
  std::set<int> both = FSizes;
  both.insert(FAdded.begin(), FAdded.end());
  Write(both);
  AboutPath(FTheme.Root(), [&] { Batch.Commit(); });
  for (const int size : both)
    if (!FAdded.contains(size) && FTheme.Remove(Target(size))) {
      OnRemoved(Target(size));
      FTheme.RemoveEmptyFolders(Target(size).parent_path());
    }
  Write(FAdded);
}

int TThemeInstall::RemoveAll(const TOnRemoved &OnRemoved) {
  // A link in the way refuses the removal before anything is gone.
  for (const int size : FSizes)
    FTheme.CheckWrite(Target(size), true);
  int removed = 0;
  for (const int size : FSizes)
    if (FTheme.Remove(Target(size))) {
      OnRemoved(Target(size));
      FTheme.RemoveEmptyFolders(Target(size).parent_path());
      ++removed;
    }
  Write({});
  return removed;
}

std::vector<std::string> RecordedNames(const fs::path &Theme, std::size_t Limit) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(Theme / RecordFolder, error), end;
  for (; !error && it != end && names.size() < Limit; it.increment(error))
    // Locks start with a dot, and every recorded name is a safe one.
    if (std::string name = it->path().filename().string(); IsSafeIconName(name))
      names.push_back(std::move(name));
  return names;
}

void TThemeInstall::Write(const std::set<int> &Sizes) {
  AboutPath(FRecord, [&] {
    if (Sizes.empty()) {
      FTheme.Remove(FRecord);
    } else {
      std::string text;
      for (const int size : Sizes)
        text += std::to_string(size) + "\n";
      WriteFileAtomically(FRecord, [&](TStream &Stream) {
        Stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
      });
    }
  });
  FSizes = Sizes;
}

} // namespace glyx
