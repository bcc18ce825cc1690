#include "platform/rtl/AtomicFile.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RemoveOnSignal.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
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

// An existing target must be a regular file that may be written.
void CheckTarget(const fs::path &FileName, const fs::path &Target) {
  struct stat info {};
  if (::lstat(Target.c_str(), &info) != 0)
    return;
  if (S_ISDIR(info.st_mode))
    RefuseTarget(FileName, "Is a directory");
  if (!S_ISREG(info.st_mode))
    RefuseTarget(FileName, "Not a regular file");
  if ((info.st_mode & 0222) == 0 || ::access(Target.c_str(), W_OK) != 0)
    RefuseTarget(FileName, "The file is read-only");
}

// Temporary files are named ".<target name>.~glyx<pid>-XXXXXX" beside the target, the target's
// name shortened so that the whole name fits the file system's limit of NAME_MAX bytes.
std::string TemporaryPrefix(const fs::path &Target) {
  constexpr std::size_t Reserved = 1 + 6 + 10 + 1 + 6; // ".", ".~glyx", pid, "-", XXXXXX
  const std::string name = Target.filename().string();
  return "." + name.substr(0, NAME_MAX - Reserved) + ".~glyx";
}

// Removes the temporary files that writers no longer running left in Folder: once per folder
// and process, so that a command writing thousands of files into one folder lists it once.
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

// Creates the unique temporary file beside Target (mode 0600 until renamed).
fs::path CreateTemporaryBeside(const fs::path &FileName, const fs::path &Target) {
  const fs::path folder = Target.has_parent_path() ? Target.parent_path() : fs::path(".");
  RemoveStaleTemporaries(folder);
  std::string pattern =
      (folder / (TemporaryPrefix(Target) + std::to_string(::getpid()) + "-XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0)
    RefuseTarget(FileName, std::strerror(errno));
  ::close(fd);
  return pattern;
}

// The permissions an existing file had; a new file gets the usual 0666 & ~umask.
void GivePermissions(const fs::path &Temporary, const fs::path &Target) {
  std::error_code error;
  const auto status = fs::status(Target, error);
  if (!error && fs::exists(status)) {
    fs::permissions(Temporary, status.permissions(), error);
    return;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(Temporary.c_str(), 0666 & ~mask);
}

} // namespace

void WriteFileAtomically(const fs::path &FileName,
                         const std::function<void(TStream &)> &WriteContent,
                         const std::function<void()> &BeforeReplace) {
  const fs::path target = FollowLinks(FileName);
  CheckTarget(FileName, target);
  const fs::path temporary = CreateTemporaryBeside(FileName, target);
  const TRemoveOnSignal removedOnInterrupt(temporary);
  try {
    {
      TFileStream stream(temporary, fmOpenReadWrite);
      WriteContent(stream);
      stream.Sync();
    }
    GivePermissions(temporary, target);
    if (BeforeReplace)
      BeforeReplace();
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
      RefuseTarget(FileName, std::strerror(errno));
  } catch (...) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    throw;
  }
}

} // namespace glyx
