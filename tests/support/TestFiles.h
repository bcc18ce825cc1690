// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Whole files written and read back by tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace glyx::test {

// Writes Data as the whole of File (which must be in an existing folder) and returns File.
std::filesystem::path WriteFile(const std::filesystem::path &File,
                                const std::vector<std::uint8_t> &Data);

// The bytes of File as a string; empty when the file cannot be read.
std::string ReadText(const std::filesystem::path &File);

} // namespace glyx::test
