// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a file's signature says it is: a PE module, a 16-bit NE module, or no module at all.
#include <cstdint>
#include <functional>
#include <span>

namespace glyx {

enum class ModuleFormat { None, Pe, Ne };

inline constexpr std::size_t DosNewHeaderOffsetAt = 0x3C; // where the DOS header points on
inline constexpr std::uint16_t NeSignature = 0x454E;      // "NE"

// "MZ" at the start and, where the DOS header points, "PE\0\0" (a PE module, damaged or not) or
// "NE" (a 16-bit module). Anything else (an MS-DOS program, a text that starts with "MZ") is no
// module. ReadAt fills its buffer with the file's bytes at Offset and returns false when the
// file holds fewer.
using ReadAtFn = std::function<bool(std::uint64_t Offset, std::span<std::uint8_t> Into)>;
ModuleFormat FormatOfModule(const ReadAtFn &ReadAt);
ModuleFormat FormatOfModule(std::span<const std::uint8_t> File);

} // namespace glyx
