// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/registry/HiveFile.h"

#include "platform/registry/RegFileFormat.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Streams.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace glyx {

namespace {

// An exclusive advisory lock on a file beside the hive, held for the object's life. A lock
// file (rather than the hive itself) because every write replaces the hive's inode. Another
// program that keeps the lock is waited for only a short while: the window must not freeze on
// it, and the change is then reported as not written.
class HiveLock {
public:
  explicit HiveLock(const std::filesystem::path &Hive) {
    const auto path = Hive.string() + ".lock";
    FFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    const auto deadline = std::chrono::steady_clock::now() + HiveLockWait;
    while (FFd >= 0 && ::flock(FFd, LOCK_EX | LOCK_NB) != 0) {
      if ((errno != EWOULDBLOCK && errno != EINTR) ||
          std::chrono::steady_clock::now() >= deadline) {
        ::close(FFd);
        FFd = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~HiveLock() {
    if (FFd >= 0)
      ::close(FFd); // releases the lock
  }
  HiveLock(const HiveLock &) = delete;
  HiveLock &operator=(const HiveLock &) = delete;
  bool Held() const { return FFd >= 0; }

private:
  int FFd = -1;
};

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

} // namespace

HiveFile::HiveFile(std::filesystem::path File, std::u16string RootName, bool ReadOnly)
    : FFile(std::move(File)), FRootName(std::move(RootName)), FReadOnly(ReadOnly),
      FContent(std::make_shared<RegKey>()) {}

HiveFile::Signature HiveFile::CurrentSignature() const {
  struct stat info {};
  if (::stat(FFile.c_str(), &info) != 0)
    return {};
  return {true, info.st_dev, info.st_ino, static_cast<std::uint64_t>(info.st_size),
          std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

HiveFile::LoadResult HiveFile::Load(RegKey &Root, Signature &Seen) const {
  Seen = CurrentSignature();
  Root = RegKey{};
  if (!Seen.Exists)
    return LoadResult::Loaded;
  if (Seen.Size > MaxHiveFileBytes)
    return LoadResult::Damaged;
  std::vector<std::uint8_t> bytes;
  try {
    bytes = ReadFileBytes(FFile);
  } catch (const Exception &) {
    return LoadResult::Unreadable;
  }
  try {
    Root = ParseRegFile(bytes, FRootName);
    return LoadResult::Loaded;
  } catch (const ERegFileDamaged &) {
    return LoadResult::Damaged;
  }
}

// Keeps a damaged file under a new name that no earlier damaged file uses.
void HiveFile::SetAside() {
  const std::string base = FFile.string() + ".damaged-" + TimeStamp();
  std::string target = base;
  for (int n = 2; std::filesystem::exists(target); ++n)
    target = base + "-" + std::to_string(n);
  std::error_code ignored; // if even the rename fails, the file simply stays where it is
  std::filesystem::rename(FFile, target, ignored);
  if (!ignored)
    FSetAsidePath = target;
}

std::uint64_t HiveFile::Writes() const {
  std::lock_guard guard(FLock);
  return FWrites;
}
std::filesystem::path HiveFile::SetAsidePath() const {
  std::lock_guard guard(FLock);
  return FSetAsidePath;
}
bool HiveFile::Unreadable() const {
  std::lock_guard guard(FLock);
  return FUnreadable;
}

std::shared_ptr<const RegKey> HiveFile::Read() {
  std::lock_guard guard(FLock);
  if (FLoaded && CurrentSignature() == FSignature)
    return FContent;
  RegKey root;
  Signature seen;
  LoadResult result = Load(root, seen);
  if (result == LoadResult::Damaged && !FReadOnly) {
    // Decide under the lock, so that a writer's fresh file is never taken for damaged.
    HiveLock lock(FFile);
    if (lock.Held() && (result = Load(root, seen)) == LoadResult::Damaged) {
      SetAside();
      root = RegKey{};
      seen = CurrentSignature();
    }
  }
  FContent = std::make_shared<const RegKey>(std::move(root));
  FSignature = seen;
  FUnreadable = result == LoadResult::Unreadable;
  FLoaded = !FUnreadable; // try again next time
  return FContent;
}

LSTATUS HiveFile::Modify(const std::function<LSTATUS(RegKey &Root)> &Change) {
  if (FReadOnly)
    return ERROR_ACCESS_DENIED;
  std::lock_guard guard(FLock);
  std::error_code ec;
  if (std::filesystem::create_directories(FFile.parent_path(), ec))
    std::filesystem::permissions(FFile.parent_path(), std::filesystem::perms::owner_all, ec);
  HiveLock lock(FFile);
  if (!lock.Held())
    return ERROR_CANTWRITE;

  RegKey root;
  Signature seen;
  switch (Load(root, seen)) {
  case LoadResult::Unreadable:
    FUnreadable = true;
    return ERROR_CANTREAD;
  case LoadResult::Damaged:
    SetAside();
    root = RegKey{};
    break;
  case LoadResult::Loaded:
    break;
  }
  FUnreadable = false;
  RegKey changed = root;
  const LSTATUS status = Change(changed);
  if (status == ERROR_SUCCESS && !(changed == root)) {
    const std::string text = FormatRegFile(changed, FRootName);
    try {
      WriteFileAtomically(FFile, [&](TStream &Out) {
        Out.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
      });
    } catch (const Exception &) {
      return ERROR_CANTWRITE;
    }
    ++FWrites;
    root = std::move(changed);
  }
  FContent = std::make_shared<const RegKey>(std::move(root));
  FSignature = CurrentSignature();
  FLoaded = true;
  return status;
}

} // namespace glyx
