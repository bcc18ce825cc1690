// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// File names that fit: a folder holds names of at most 255 bytes, so a name made from a long
// module name or caption is shortened at its base, by whole UTF-8 characters, until what follows
// it still fits. The window and glyx name their files by this one rule.
#include <cstddef>
#include <string>
#include <string_view>

namespace glyx {

// What file systems hold in one name.
inline constexpr std::size_t MaxFileNameBytes = 255;

// Base, shortened by whole characters (bytes of a name that is not UTF-8 count as characters)
// until Base + Tail takes at most MaxBytes; the Tail itself is never cut.
std::string FittedBase(std::string_view Base, std::string_view Tail,
                       std::size_t MaxBytes = MaxFileNameBytes);

} // namespace glyx
