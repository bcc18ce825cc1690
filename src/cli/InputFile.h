// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The check that commands make of a file they read: a folder, a pipe or a device is refused
// before any reader opens it (reading a pipe could block for ever). A missing file passes, so
// that the reader reports it in its own words.
#include <filesystem>
#include <stdexcept>

namespace glyx::cli {

inline void CheckInputFile(const std::filesystem::path &File) {
  std::error_code error;
  const auto status = std::filesystem::status(File, error);
  if (std::filesystem::is_directory(status))
    throw std::runtime_error("Is a directory");
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw std::runtime_error("Not a regular file");
}

} // namespace glyx::cli
