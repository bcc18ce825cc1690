// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win/ResourceId.h"

#include "platform/win/WideText.h"

namespace glyx {

namespace {

// The number of a "#n" text, or -1 when the text is not of that form.
long NumberOfHashName(const std::u16string &Name) {
  if (Name.size() < 2 || Name.size() > 6 || Name[0] != u'#')
    return -1;
  long n = 0;
  for (std::size_t i = 1; i < Name.size(); ++i) {
    if (Name[i] < u'0' || Name[i] > u'9')
      return -1;
    n = n * 10 + (Name[i] - u'0');
  }
  return n <= 0xFFFF ? n : -1;
}

} // namespace

ResourceId::ResourceId(std::u16string Name) {
  const long number = NumberOfHashName(Name);
  if (number >= 0) {
    FId = static_cast<std::uint16_t>(number);
    FIsInt = true;
  } else {
    FName = std::move(Name);
  }
}

std::u16string ResourceId::ToString() const {
  if (!FIsInt)
    return FName;
  std::u16string out = u"#";
  for (char c : std::to_string(FId))
    out += static_cast<char16_t>(c);
  return out;
}

bool operator==(const ResourceId &A, const ResourceId &B) {
  if (A.FIsInt != B.FIsInt)
    return false;
  return A.FIsInt ? A.FId == B.FId : EqualsIgnoreCase(A.FName, B.FName);
}

} // namespace glyx
