// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rtl/FittedName.h"

namespace glyx {

std::string FittedBase(std::string_view Base, std::string_view Tail, std::size_t MaxBytes) {
  const std::size_t room = Tail.size() < MaxBytes ? MaxBytes - Tail.size() : 0;
  if (Base.size() <= room)
    return std::string(Base);
  // A cut inside a character moves back to its first byte (at most three continuation bytes);
  // where the bytes are no UTF-8 character, the cut stays where the room ends.
  const auto continuation = [&](std::size_t At) { return (Base[At] & 0xC0) == 0x80; };
  std::size_t end = room;
  for (int back = 0; back < 3 && end > 0 && continuation(end); ++back)
    --end;
  if (continuation(end))
    end = room;
  return std::string(Base.substr(0, end));
}

} // namespace glyx
