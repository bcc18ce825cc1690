// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One row of the file list.
#include <QString>

#include <cstdint>

namespace glyx {

struct TFileNode {
  QString FilePath;       // full path as the search found it or as it was given
  std::int32_t IconCount; // icon count of the file, at least 1
  double Modified;        // last write, days since 1899-12-30, local time
  std::int64_t Size;      // bytes
};

} // namespace glyx
