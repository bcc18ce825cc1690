// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Whether two paths name one existing file (through links and "..").
#include "app/FilePaths.h"

#include <filesystem>
#include <system_error>

namespace glyx {

inline bool SameFile(const QString &A, const QString &B) {
  std::error_code error;
  return std::filesystem::equivalent(PathOf(A), PathOf(B), error) && !error;
}

} // namespace glyx
