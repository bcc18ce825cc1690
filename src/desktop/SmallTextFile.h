// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reading a small text file of the desktop's (a desktop entry, a bottle's settings) without ever
// waiting on what is not a regular file, and only up to a size that such files never reach.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace glyx {

inline constexpr std::size_t SmallTextFileLimit = 256 * 1024;

// The file's text; none when it is missing, not a regular file, unreadable or larger than Limit.
std::optional<std::string> ReadSmallTextFile(const std::filesystem::path &File,
                                             std::size_t Limit = SmallTextFileLimit);

} // namespace glyx
