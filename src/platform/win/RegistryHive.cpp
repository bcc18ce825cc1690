/*
 * Keeps a registry key tree in memory. Sub-keys are found by binary search over a vector sorted
 * without regard to case, and CreateKey inserts at the lower-bound position to keep that order.
 * Values are matched by a linear case-insensitive scan and appended in the order they were first
 * set. Paths are split into checked names and walked or created one level at a time through
 * FindKey and CreateKey. Further helpers turn strings, DWORDs and QWORDs into little-endian value
 * data.
 */
#include "platform/win/RegistryHive.h"

#include "platform/rtl/ByteReader.h"
#include "platform/win/WideText.h"

#include <algorithm>

namespace glyx {

namespace {

constexpr std::size_t kMaxKeyNameLength = 255;

// Works for both const and non-const sub-key vectors, and needs SubKeys to be sorted by
// CompareIgnoreCase. It returns the first key that is not less than KeyName.
template <class Keys> auto LowerBound(Keys &SubKeys, std::u16string_view KeyName) {
  return std::lower_bound(SubKeys.begin(), SubKeys.end(), KeyName,
                          [](const RegKey &Key, std::u16string_view Name) {
                            return CompareIgnoreCase(Key.Name, Name) < 0;
                          });
}

template <class Key> Key *FindIn(Key &Self, std::u16string_view KeyName) {
  const auto it = LowerBound(Self.SubKeys, KeyName);
  // The lower bound only gives a position, so the name must still be compared. With keys "Alpha"
  // and "Gamma", looking for "beta" lands on "Gamma" and gives nullptr.
  return it != Self.SubKeys.end() && EqualsIgnoreCase(it->Name, KeyName) ? &*it : nullptr;
}

template <class Key> Key *FindPathIn(Key *Self, std::span<const std::u16string> Path) {
  // A null Self fails before the first name too. An empty Path returns Self unchanged.
  for (const auto &name : Path)
    if (!Self || !(Self = Self->FindKey(name)))
      return nullptr;
  return Self;
}

std::vector<std::uint8_t> LittleEndian(std::uint64_t Value, std::size_t Count) {
  std::vector<std::uint8_t> out(Count);
  PutLE(out.data(), Value, Count);
  return out;
}

} // namespace

RegKey *RegKey::FindKey(std::u16string_view KeyName) {
  return FindIn(*this, KeyName);
}
const RegKey *RegKey::FindKey(std::u16string_view KeyName) const {
  return FindIn(*this, KeyName);
}

// An existing key is returned as it is, keeping its case. Inserting may reallocate SubKeys, which
// makes references to sibling keys at this level invalid.
RegKey &RegKey::CreateKey(std::u16string_view KeyName) {
  const auto it = LowerBound(SubKeys, KeyName);
  if (it != SubKeys.end() && EqualsIgnoreCase(it->Name, KeyName))
    return *it;
  return *SubKeys.insert(it, RegKey{std::u16string(KeyName), {}, {}});
}

// Erases the whole subtree. Later siblings shift, so references to them become invalid.
bool RegKey::RemoveKey(std::u16string_view KeyName) {
  const auto it = LowerBound(SubKeys, KeyName);
  if (it == SubKeys.end() || !EqualsIgnoreCase(it->Name, KeyName))
    return false;
  SubKeys.erase(it);
  return true;
}

RegKey *RegKey::FindPath(std::span<const std::u16string> Path) {
  return FindPathIn(this, Path);
}
const RegKey *RegKey::FindPath(std::span<const std::u16string> Path) const {
  return FindPathIn(this, Path);
}

// An empty Path returns this key. Names are not checked here; SplitKeyPath is what rejects invalid
// ones.
RegKey &RegKey::CreatePath(std::span<const std::u16string> Path) {
  RegKey *key = this;
  for (const auto &name : Path)
    key = &key->CreateKey(name);
  return *key;
}

// The values are unsorted, so a linear scan is needed.
const RegValue *RegKey::FindValue(std::u16string_view ValueName) const {
  for (const auto &value : Values)
    if (EqualsIgnoreCase(value.Name, ValueName))
      return &value;
  return nullptr;
}

// An existing value keeps its place in Values; only a new name is appended.
void RegKey::SetValue(RegValue Value) {
  for (auto &value : Values)
    if (EqualsIgnoreCase(value.Name, Value.Name)) {
      value.Type = Value.Type; // the name keeps the case it was created with
      value.Data = std::move(Value.Data);
      return;
    }
  Values.push_back(std::move(Value));
}

bool RegKey::RemoveValue(std::u16string_view ValueName) {
  const auto it = std::find_if(Values.begin(), Values.end(), [&](const RegValue &v) {
    return EqualsIgnoreCase(v.Name, ValueName);
  });
  if (it == Values.end())
    return false;
  Values.erase(it);
  return true;
}

bool IsValidKeyName(std::u16string_view Name) {
  // The length counts UTF-16 code units.
  return !Name.empty() && Name.size() <= kMaxKeyNameLength &&
         std::none_of(Name.begin(), Name.end(), [](char16_t c) { return c == u'\\' || c < 0x20; });
}

// Example: "\A\B\" loses both end backslashes and becomes ["A", "B"]. In "A\\B" the empty part
// between the backslashes fails IsValidKeyName, which gives nullopt.
std::optional<std::vector<std::u16string>> SplitKeyPath(std::u16string_view Path) {
  if (!Path.empty() && Path.front() == u'\\')
    Path.remove_prefix(1);
  if (!Path.empty() && Path.back() == u'\\')
    Path.remove_suffix(1);
  std::vector<std::u16string> names;
  while (!Path.empty()) {
    // find gives npos when no backslash is left, and min turns that into the rest of the path for
    // the last name.
    const std::size_t end = std::min(Path.find(u'\\'), Path.size());
    const std::u16string_view name = Path.substr(0, end);
    if (!IsValidKeyName(name))
      return std::nullopt;
    names.emplace_back(name);
    Path.remove_prefix(end);
    // Drops the separator after the name. If nothing follows it, a backslash was still trailing
    // after the trim.
    if (!Path.empty()) {
      Path.remove_prefix(1);
      if (Path.empty())
        return std::nullopt; // "A\\" with two trailing backslashes
    }
  }
  return names;
}

std::vector<std::uint8_t> RegStringData(std::u16string_view Text) {
  // The buffer starts zeroed, so its last two bytes are already the terminator. Example: "ab"
  // becomes 61 00 62 00 00 00.
  std::vector<std::uint8_t> out(2 * (Text.size() + 1), 0);
  for (std::size_t i = 0; i < Text.size(); ++i)
    PutLE(&out[2 * i], Text[i], 2);
  return out;
}

// Data without a zero gives all its characters, and empty data gives an empty string.
std::optional<std::u16string> RegStringFromData(std::span<const std::uint8_t> Data) {
  if (Data.size() % 2 != 0)
    return std::nullopt;
  std::u16string text;
  for (std::size_t i = 0; i < Data.size(); i += 2) {
    const auto c = static_cast<char16_t>(GetLE(&Data[i], 2));
    if (c == 0)
      break;
    text += c;
  }
  return text;
}

// Always 4 bytes for a DWORD and 8 for a QWORD.
std::vector<std::uint8_t> RegDwordData(std::uint32_t Value) {
  return LittleEndian(Value, 4);
}
std::vector<std::uint8_t> RegQwordData(std::uint64_t Value) {
  return LittleEndian(Value, 8);
}

} // namespace glyx
