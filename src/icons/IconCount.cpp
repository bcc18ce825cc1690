#include "icons/IconCount.h"

#include "icons/KIcon.h"
#include "platform/rtl/ByteReader.h"
#include "platform/win/Registry.h"

#include <system_error>

namespace glyx {

// CountModuleIcons lives with the module loaders in KIconModules.cpp.

int CountFileIcons(const std::filesystem::path &FileName, TKIcon &Scratch) {
  const int groups = CountModuleIcons(FileName);
  if (groups > 0)
    return groups;
  // Only regular files are read: a pipe or a device could block or have effects of its own.
  std::error_code error;
  if (!std::filesystem::is_regular_file(FileName, error))
    return 0;
  try {
    Scratch.LoadFromFile(FileName);
  } catch (...) {
    return 0;
  }
  return Scratch.IconCount() > 0 ? 1 : 0;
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
  return static_cast<std::int32_t>(GetLE(data.data(), 4));
}

int MaxDisplayIcons() {
  static const int limit = ReadGDIHandleQuota() / 2;
  return limit;
}

} // namespace glyx
