#pragma once
// The content of one registry hive in memory: a tree of keys, each with typed values. Key and
// value names keep their case but are found without regard to it; sub-keys are kept sorted,
// values in the order they were first set.
#include "platform/win/WinTypes.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace glyx {

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_MULTI_SZ = 7;
inline constexpr DWORD REG_QWORD = 11;

struct RegValue {
  std::u16string Name; // empty: the key's default value
  DWORD Type = REG_NONE;
  std::vector<std::uint8_t> Data;
  bool operator==(const RegValue &) const = default;
};

struct RegKey {
  std::u16string Name;
  std::vector<RegValue> Values;
  std::vector<RegKey> SubKeys;

  RegKey *FindKey(std::u16string_view KeyName);
  const RegKey *FindKey(std::u16string_view KeyName) const;
  // The sub-key, created when missing.
  RegKey &CreateKey(std::u16string_view KeyName);
  bool RemoveKey(std::u16string_view KeyName);

  // A key below this one by its path of names; nullptr when any part is missing.
  RegKey *FindPath(std::span<const std::u16string> Path);
  const RegKey *FindPath(std::span<const std::u16string> Path) const;
  RegKey &CreatePath(std::span<const std::u16string> Path);

  const RegValue *FindValue(std::u16string_view ValueName) const;
  void SetValue(RegValue Value);
  bool RemoveValue(std::u16string_view ValueName);

  bool operator==(const RegKey &) const = default;
};

// Key names as the registry allows them: 1 to 255 characters, no backslash, no control
// characters (which no hive file line could hold).
bool IsValidKeyName(std::u16string_view Name);
// "A\B\C" split into names; one leading and one trailing backslash are allowed. nullopt for an
// empty part or an invalid name. An empty path is the key itself.
std::optional<std::vector<std::u16string>> SplitKeyPath(std::u16string_view Path);

// The data of a REG_SZ / REG_EXPAND_SZ value: UTF-16LE with a terminating zero.
std::vector<std::uint8_t> RegStringData(std::u16string_view Text);
// The text of such data, up to the first zero; nullopt when the size is odd.
std::optional<std::u16string> RegStringFromData(std::span<const std::uint8_t> Data);
std::vector<std::uint8_t> RegDwordData(std::uint32_t Value);
std::vector<std::uint8_t> RegQwordData(std::uint64_t Value);

} // namespace glyx
