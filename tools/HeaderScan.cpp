// The bare loop the file search is measured against: every file of a tree is opened, mapped
// and its PE headers (or first bytes) read. Prints the files seen and the time taken.
// Usage: header_scan DIR
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: header_scan DIR\n";
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::uint64_t files = 0, checksum = 0;
  for (const auto &entry : std::filesystem::recursive_directory_iterator(argv[1])) {
    if (!entry.is_regular_file())
      continue;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
      continue;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size >= 64) {
      const auto size = static_cast<std::size_t>(info.st_size);
      void *map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
      if (map != MAP_FAILED) {
        const auto *bytes = static_cast<const std::uint8_t *>(map);
        std::uint32_t peAt = 0;
        std::memcpy(&peAt, bytes + 0x3C, 4);
        checksum += bytes[0];
        if (peAt + 24u <= size)
          checksum += bytes[peAt + 4];
        ::munmap(map, size);
      }
    }
    ::close(fd);
    ++files;
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::cout << files << " files in " << ms << " ms (" << (checksum & 1) << ")\n";
  return 0;
}
