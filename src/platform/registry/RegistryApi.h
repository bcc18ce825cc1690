// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The registry, with the calls and contracts of the Windows functions of the same names, kept in
// hive files (see HiveFile and RegFileFormat):
//   HKEY_CURRENT_USER   <root>/user.reg, read and written;
//   HKEY_LOCAL_MACHINE  <machine root>/system.reg, read-only;
//   HKEY_CLASSES_ROOT   Software\Classes of both merged, the user's keys and values first;
//                       changes go to the user's hive.
// By default the user's hive lies in $XDG_CONFIG_HOME/glyphary (else ~/.config/glyphary) and
// the machine's in /etc/glyphary; SetRegistryRoot points both at one folder (tests do).
// Every change is on disk when the call returns, unless a TRegistryBatch is open.
#include "platform/registry/KeyTree.h"
#include "platform/win/WinTypes.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glyx {

struct HKEY {
  std::uint32_t Value = 0;
  explicit operator bool() const { return Value != 0; }
  friend bool operator==(HKEY, HKEY) = default;
};

inline constexpr HKEY HKEY_CLASSES_ROOT{0x80000000u};
inline constexpr HKEY HKEY_CURRENT_USER{0x80000001u};
inline constexpr HKEY HKEY_LOCAL_MACHINE{0x80000002u};

using REGSAM = DWORD;
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100; // accepted; there is one view only
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Hive locations: user.reg and system.reg both in Folder.
void SetRegistryRoot(const std::filesystem::path &Folder);
// Back to the default locations.
void ResetRegistryRoot();
std::filesystem::path RegistryUserFile();
std::filesystem::path RegistryMachineFile();
// How often the user's hive file was written since the root was last set.
std::uint64_t RegistryUserWrites();
// Where a damaged user hive was kept aside ("" when none was), and whether the file exists
// but cannot be read; the program then runs on defaults and tells the user.
std::filesystem::path RegistryUserFileSetAside();
bool RegistryUserFileUnreadable();

// Makes the changes that this thread applies to HKEY_CURRENT_USER while the object lives one
// locked read-modify-write of the hive file: readers see each change at once, the file is
// written once when the outermost batch ends (Commit, or else the destructor), and not at all
// when nothing changed. Batches nest.
class TRegistryBatch {
public:
  TRegistryBatch();
  ~TRegistryBatch();
  TRegistryBatch(const TRegistryBatch &) = delete;
  TRegistryBatch &operator=(const TRegistryBatch &) = delete;
  // Ends the batch now: ERROR_SUCCESS, or the hive's error (ERROR_CANTWRITE, ERROR_CANTREAD)
  // when the outermost batch could not be written.
  LSTATUS Commit();

private:
  LSTATUS End();
  bool FEnded = false;
};

// Sub-key paths are "A\B\C" (a leading backslash is allowed); an empty path opens Key itself.
// Opening HKEY_LOCAL_MACHINE keys with write access fails with ERROR_ACCESS_DENIED.
LSTATUS RegOpenKeyExW(HKEY Key, std::u16string_view SubKey, DWORD Options, REGSAM Access,
                      HKEY *Result);
LSTATUS RegCreateKeyExW(HKEY Key, std::u16string_view SubKey, REGSAM Access, HKEY *Result,
                        DWORD *Disposition = nullptr);
LSTATUS RegCloseKey(HKEY Key);

// Type and Data may be nullptr. ERROR_FILE_NOT_FOUND when the value is missing.
LSTATUS RegQueryValueExW(HKEY Key, std::u16string_view ValueName, DWORD *Type,
                         std::vector<std::uint8_t> *Data);
LSTATUS RegSetValueExW(HKEY Key, std::u16string_view ValueName, DWORD Type,
                       std::span<const std::uint8_t> Data);
LSTATUS RegDeleteValueW(HKEY Key, std::u16string_view ValueName);
// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED otherwise).
LSTATUS RegDeleteKeyW(HKEY Key, std::u16string_view SubKey);
// Deletes SubKey with everything below it; an empty SubKey empties Key itself.
LSTATUS RegDeleteTreeW(HKEY Key, std::u16string_view SubKey);

// The Index-th sub-key (sorted without regard to case) or value (in the order first set);
// ERROR_NO_MORE_ITEMS past the last.
LSTATUS RegEnumKeyExW(HKEY Key, DWORD Index, std::u16string *Name);
LSTATUS RegEnumValueW(HKEY Key, DWORD Index, std::u16string *Name, DWORD *Type,
                      std::vector<std::uint8_t> *Data);

} // namespace glyx
