// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/registry/KeyTree.h"

#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"
#include "platform/win/WideText.h"

#include <algorithm>
#include <stdexcept>

namespace glyx {

namespace {

constexpr std::size_t kMaxKeyNameLength = 255;

// Lookups and inserts in both FSubKeys and FValueIndex go through this one folding, so "Run",
// "RUN" and "run" all reach the same entry. Each UTF-16 unit is folded alone, so the folded name
// has the same length as the original.
std::u16string Folded(std::u16string_view Name) {
  std::u16string folded(Name);
  for (char16_t &c : folded)
    c = FoldCase(c);
  return folded;
}

// One body serves both the const and the non-const FindPath. The walk stops at the first missing
// name and gives nullptr. An empty path gives Self back unchanged.
template <class Key> Key *FindPathIn(Key *Self, std::span<const std::u16string> Path) {
  for (const auto &name : Path)
    if (!Self || !(Self = Self->FindKey(name)))
      return nullptr;
  return Self;
}

} // namespace

RegKey *RegKey::FindKey(std::u16string_view KeyName) {
  const auto it = FSubKeys.find(Folded(KeyName));
  return it != FSubKeys.end() ? &it->second : nullptr;
}
const RegKey *RegKey::FindKey(std::u16string_view KeyName) const {
  const auto it = FSubKeys.find(Folded(KeyName));
  return it != FSubKeys.end() ? &it->second : nullptr;
}

RegKey &RegKey::CreateKey(std::u16string_view KeyName) {
  // try_emplace leaves an existing sub-key untouched and builds the RegKey from KeyName only when
  // the sub-key is new. So CreateKey("Run") followed by CreateKey("RUN") returns the same key,
  // still named "Run".
  return FSubKeys.try_emplace(Folded(KeyName), std::u16string(KeyName)).first->second;
}

bool RegKey::RemoveKey(std::u16string_view KeyName) {
  return FSubKeys.erase(Folded(KeyName)) > 0;
}

RegKey *RegKey::FindPath(std::span<const std::u16string> Path) {
  return FindPathIn(this, Path);
}
const RegKey *RegKey::FindPath(std::span<const std::u16string> Path) const {
  return FindPathIn(this, Path);
}

// Each missing level is created on the way down. An empty path returns this key.
RegKey &RegKey::CreatePath(std::span<const std::u16string> Path) {
  RegKey *key = this;
  for (const auto &name : Path)
    key = &key->CreateKey(name);
  return *key;
}

const RegValue *RegKey::FindValue(std::u16string_view ValueName) const {
  const auto it = FValueIndex.find(Folded(ValueName));
  // The index holds a position in FValues, not a pointer, so growing the vector cannot leave an
  // index entry pointing at freed memory.
  return it != FValueIndex.end() ? &FValues[it->second] : nullptr;
}

void RegKey::SetValue(RegValue Value) {
  // FValues.size() is the place the value will take only because push_back follows at once
  // whenever the name is new. Any step placed between the two would break the index.
  const auto [it, added] = FValueIndex.try_emplace(Folded(Value.Name), FValues.size());
  if (added) {
    FValues.push_back(std::move(Value));
    return;
  }
  RegValue &value = FValues[it->second];
  value.Type = Value.Type; // the name keeps the case it was created with
  value.Data = std::move(Value.Data);
}

bool RegKey::RemoveValue(std::u16string_view ValueName) {
  const auto it = FValueIndex.find(Folded(ValueName));
  if (it == FValueIndex.end())
    return false;
  // Erasing from the vector moves every later value down by one, so every index entry above the
  // removed place is decremented to match. For example, with A, B and C at 0, 1 and 2, removing B
  // leaves C at 1. This costs time in proportion to the number of values.
  const std::size_t place = it->second;
  FValueIndex.erase(it);
  FValues.erase(FValues.begin() + static_cast<std::ptrdiff_t>(place));
  for (auto &[name, at] : FValueIndex)
    if (at > place)
      --at;
  return true;
}

void RegKey::Clear() {
  FValues.clear();
  FValueIndex.clear();
  FSubKeys.clear();
}

bool RegKey::operator==(const RegKey &Other) const {
  // FValueIndex is left out because it follows from FValues. The sub-key maps compare by folded
  // name and then recursively through this same operator.
  return FName == Other.FName && FValues == Other.FValues && FSubKeys == Other.FSubKeys;
}

bool IsValidKeyName(std::u16string_view Name) {
  // The size counts UTF-16 units, not characters.
  return !Name.empty() && Name.size() <= kMaxKeyNameLength &&
         std::none_of(Name.begin(), Name.end(), [](char16_t c) { return c == u'\\' || c < 0x20; });
}

std::optional<std::vector<std::u16string>> SplitKeyPath(std::u16string_view Path) {
  if (!Path.empty() && Path.front() == u'\\')
    Path.remove_prefix(1);
  if (!Path.empty() && Path.back() == u'\\')
    Path.remove_suffix(1);
  std::vector<std::u16string> names;
  while (!Path.empty()) {
    // find returns npos when no backslash is left; clamping it to the size makes the last name
    // take the rest of the path.
    const std::size_t end = std::min(Path.find(u'\\'), Path.size());
    const std::u16string_view name = Path.substr(0, end);
    // IsValidKeyName rejects an empty name, so a double backslash inside a path such as "A\\\\B"
    // fails here.
    if (!IsValidKeyName(name))
      return std::nullopt;
    names.emplace_back(name);
    Path.remove_prefix(end);
    if (!Path.empty()) {
      Path.remove_prefix(1);
      if (Path.empty())
        return std::nullopt; // "A\\" with two trailing backslashes
    }
  }
  // A path that is empty, or only "\", gives an empty list: the key itself.
  return names;
}

std::vector<std::uint8_t> RegStringData(std::u16string_view Text) {
  ByteWriter out;
  // Two bytes for each unit plus two for the terminating zero.
  out.Reserve(2 * (Text.size() + 1));
  for (char16_t c : Text)
    out.U16(c);
  out.U16(0);
  return std::move(out).Take();
}

std::optional<std::u16string> RegStringFromData(std::span<const std::uint8_t> Data) {
  if (Data.size() % 2 != 0)
    return std::nullopt;
  // The callback can never fire: the size was checked as even, and the loop reads only while units
  // remain.
  ByteReader reader(Data, [] { throw std::logic_error("read past a checked size"); });
  std::u16string text;
  while (reader.Remaining() > 0) {
    const auto c = static_cast<char16_t>(reader.U16());
    if (c == 0)
      break;
    text += c;
  }
  return text;
}

std::vector<std::uint8_t> RegDwordData(std::uint32_t Value) {
  ByteWriter out;
  out.U32(Value);
  return std::move(out).Take();
}
std::vector<std::uint8_t> RegQwordData(std::uint64_t Value) {
  ByteWriter out;
  out.U64(Value);
  return std::move(out).Take();
}

} // namespace glyx
