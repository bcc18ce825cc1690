#include "icons/IconCount.h"

#include "icons/IconFormat.h"
#include "platform/rtl/ByteReader.h"
#include "platform/win/FileDescriptor.h"
#include "platform/win/MappedFile.h"
#include "platform/win/PeHeaders.h"
#include "platform/registry/RegistryApi.h"
#include "platform/win/ResourceDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace glyx {

namespace {

constexpr std::uint16_t DosSignature = 0x5A4D; // "MZ"
constexpr std::uint32_t PeSignature = 0x4550;  // "PE\0\0"
constexpr std::size_t PeOffsetAt = 0x3C;

class CountFailure : public Exception {
public:
  using Exception::Exception;
};

// "MZ" with a PE signature where the DOS header points: a module, damaged or not. Anything else
// (an MS-DOS program, a text that starts with "MZ") is no module.
bool IsPeModule(std::span<const std::uint8_t> File) {
  ByteReader r(File, [] { throw CountFailure("not a module"); });
  try {
    if (r.U16() != DosSignature)
      return false;
    r.Seek(PeOffsetAt);
    r.Seek(r.U32());
    return r.U32() == PeSignature;
  } catch (const CountFailure &) {
    return false;
  }
}

// The icon groups of a module; raises CountFailure when the parts the count reads are damaged.
int CountModuleGroups(std::span<const std::uint8_t> File) {
  try {
    return static_cast<int>(ResourceDirectory::CountNames(PeHeaders(File), RT_GROUP_ICON));
  } catch (const EBadModule &e) {
    throw CountFailure(std::string("Damaged module: ") + e.what());
  }
}

// 1 for an icon or cursor file with at least one image, 0 for a file that is no icon file (or
// one without images). The directory and every image's place are checked against the file;
// raises CountFailure when they do not fit it.
int CountIconFileImages(std::span<const std::uint8_t> File) {
  if (File.size() < IconFormat::FileHeaderSize || File[0] != 0 || File[1] != 0) // reserved
    return 0;
  ByteReader reader(
      File, [] { throw CountFailure("Damaged icon file: the icon directory is truncated"); });
  const IconFormat::Header header = IconFormat::ReadHeader(reader);
  if ((header.Type != IconFormat::TypeIcon && header.Type != IconFormat::TypeCursor) ||
      header.Count == 0)
    return 0;
  reader.Sub(0, IconFormat::DirectoryEntryAt(header.Count)); // the whole directory first
  for (std::uint16_t i = 0; i < header.Count; ++i) {
    const IconFormat::DirectoryEntry entry = IconFormat::ReadDirectoryEntry(reader);
    if (entry.BytesInRes == 0 || entry.Offset > File.size() ||
        entry.BytesInRes > File.size() - entry.Offset)
      throw CountFailure("Damaged icon file: image " + std::to_string(i + 1) +
                         " lies outside the file");
  }
  return 1;
}

// The system's text for an error number; safe on the counting workers, unlike strerror.
TIconCount SystemError(int Error) {
  return {0, std::generic_category().message(Error)};
}

// Opens and maps the file once and counts its bytes with Count, which raises CountFailure for a
// damaged file. An empty file counts 0.
template <class Counter>
TIconCount CountMapped(const std::filesystem::path &FileName, const Counter &Count) {
  // Opened without waiting: a FIFO or a device never blocks the count.
  const FileDescriptor file(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.Get() < 0)
    return SystemError(errno);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0)
    return SystemError(errno);
  if (!S_ISREG(info.st_mode))
    return {0, S_ISDIR(info.st_mode) ? "Is a directory" : "Not a regular file"};
  if (info.st_size == 0)
    return {};
  std::optional<MappedFile> mapping;
  try {
    mapping.emplace(file.Get(), static_cast<std::size_t>(info.st_size));
  } catch (const std::system_error &e) {
    return SystemError(e.code().value());
  }
  try {
    return {Count(mapping->Bytes()), {}};
  } catch (const CountFailure &e) {
    return {0, e.what()};
  } catch (const std::bad_alloc &) {
    return SystemError(ENOMEM);
  }
}

} // namespace

TIconCount CountIcons(const std::filesystem::path &FileName) {
  return CountMapped(FileName, [](std::span<const std::uint8_t> Bytes) {
    return IsPeModule(Bytes) ? CountModuleGroups(Bytes) : CountIconFileImages(Bytes);
  });
}

int CountFileIcons(const std::filesystem::path &FileName) {
  return CountIcons(FileName).Icons;
}

int CountModuleIcons(const std::filesystem::path &FileName) {
  return CountMapped(FileName,
                     [](std::span<const std::uint8_t> Bytes) {
                       return IsPeModule(Bytes) ? CountModuleGroups(Bytes) : 0;
                     })
      .Icons;
}

int ReadGDIHandleQuota() {
  constexpr int defaultQuota = 10000;
  HKEY key{};
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                    u"\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows", 0,
                    KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
    return defaultQuota;
  DWORD type = REG_NONE;
  std::vector<std::uint8_t> data;
  const LSTATUS status = RegQueryValueExW(key, u"GDIProcessHandleQuota", &type, &data);
  RegCloseKey(key);
  // A value of another type than a 32-bit integer counts as not set.
  if (status != ERROR_SUCCESS || type != REG_DWORD || data.size() != 4)
    return defaultQuota;
  return ByteReader(data, [] { throw std::logic_error("four bytes were checked"); }).I32();
}

int MaxDisplayIcons() {
  static const int limit = ReadGDIHandleQuota() / 2;
  return limit;
}

} // namespace glyx
