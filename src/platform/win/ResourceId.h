// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The identifier of a resource type or name: either a 16-bit number (what MAKEINTRESOURCE makes
// of an integer) or a string compared without regard to case. A string of the form "#n" with a
// decimal n up to 65535 stands for the number n.
#include <cstdint>
#include <string>

namespace glyx {

class ResourceId {
public:
  ResourceId(std::uint16_t Id)
      : FId(Id), FIsInt(true) {} // deliberately implicit, like MAKEINTRESOURCE
  ResourceId(std::u16string Name);
  ResourceId(const char16_t *Name) : ResourceId(std::u16string(Name)) {}

  bool IsInt() const { return FIsInt; }
  std::uint16_t Int() const { return FId; }            // 0 for a name
  const std::u16string &Name() const { return FName; } // empty for a number
  // "#n" for a number, the name itself otherwise.
  std::u16string ToString() const;

  // Numbers equal numbers; names equal names without regard to case.
  friend bool operator==(const ResourceId &A, const ResourceId &B);

private:
  std::uint16_t FId = 0;
  std::u16string FName;
  bool FIsInt = false;
};

inline ResourceId MAKEINTRESOURCEW(std::uint16_t Id) {
  return ResourceId(Id);
}

// The predefined resource types used by the program.
inline constexpr std::uint16_t RT_CURSOR = 1;
inline constexpr std::uint16_t RT_BITMAP = 2;
inline constexpr std::uint16_t RT_ICON = 3;
inline constexpr std::uint16_t RT_STRING = 6;
inline constexpr std::uint16_t RT_RCDATA = 10;
inline constexpr std::uint16_t RT_MESSAGETABLE = 11;
inline constexpr std::uint16_t RT_GROUP_CURSOR = 12;
inline constexpr std::uint16_t RT_GROUP_ICON = 14;
inline constexpr std::uint16_t RT_VERSION = 16;

} // namespace glyx
