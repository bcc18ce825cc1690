#include "platform/rtl/AtomicFile.h"

#include "platform/rtl/Exceptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glyx {

namespace {

// Creates a unique file "<name>.XXXXXX" beside the target (mode 0600 until renamed).
std::filesystem::path CreateTemporaryBeside(const std::filesystem::path &FileName) {
  std::string pattern = FileName.string() + ".XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0)
    throw EFCreateError("Cannot create file \"" + FileName.string() + "\". " +
                        std::strerror(errno));
  ::close(fd);
  return pattern;
}

} // namespace

void WriteFileAtomically(const std::filesystem::path &FileName,
                         const std::function<void(TStream &)> &WriteContent) {
  const std::filesystem::path temporary = CreateTemporaryBeside(FileName);
  try {
    {
      TFileStream stream(temporary, fmOpenReadWrite);
      WriteContent(stream);
      stream.Sync();
    }
    // Keep the permissions an existing file had; a new file gets the usual 0666 & ~umask.
    std::error_code ec;
    const auto status = std::filesystem::status(FileName, ec);
    if (!ec && std::filesystem::exists(status)) {
      std::filesystem::permissions(temporary, status.permissions(), ec);
    } else {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ::chmod(temporary.c_str(), 0666 & ~mask);
    }
    if (std::rename(temporary.c_str(), FileName.c_str()) != 0)
      throw EFCreateError("Cannot create file \"" + FileName.string() + "\". " +
                          std::strerror(errno));
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw;
  }
}

} // namespace glyx
