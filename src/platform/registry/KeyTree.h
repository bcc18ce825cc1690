// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The content of one registry hive in memory: a tree of keys, each with typed values. Key and
// value names keep their case but are found without regard to it; sub-keys are kept sorted,
// values in the order they were first set.
#include "platform/win/WinTypes.h"

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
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

// One key: its values in the order they were first set and its sub-keys in the order of their
// names compared without regard to case. Values and sub-keys are found through an index, so
// filling a key with many of them takes time in proportion to their number.
class RegKey {
public:
  // By the name folded to one case.
  using SubKeyMap = std::map<std::u16string, RegKey>;

  RegKey() = default;
  explicit RegKey(std::u16string Name) : FName(std::move(Name)) {}

  // As first created; the key is found by any case of it.
  const std::u16string &Name() const { return FName; }

  const SubKeyMap &SubKeys() const { return FSubKeys; }
  RegKey *FindKey(std::u16string_view KeyName);
  const RegKey *FindKey(std::u16string_view KeyName) const;
  // The sub-key, created when missing.
  RegKey &CreateKey(std::u16string_view KeyName);
  bool RemoveKey(std::u16string_view KeyName);

  // A key below this one by its path of names; nullptr when any part is missing.
  RegKey *FindPath(std::span<const std::u16string> Path);
  const RegKey *FindPath(std::span<const std::u16string> Path) const;
  RegKey &CreatePath(std::span<const std::u16string> Path);

  const std::vector<RegValue> &Values() const { return FValues; }
  const RegValue *FindValue(std::u16string_view ValueName) const;
  // A value of an existing name (in any case) keeps its place and the case it was created with.
  void SetValue(RegValue Value);
  bool RemoveValue(std::u16string_view ValueName);

  // Removes every value and sub-key.
  void Clear();

  bool operator==(const RegKey &Other) const;

private:
  std::u16string FName;
  std::vector<RegValue> FValues;
  std::unordered_map<std::u16string, std::size_t> FValueIndex; // folded name -> place in FValues
  SubKeyMap FSubKeys;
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
