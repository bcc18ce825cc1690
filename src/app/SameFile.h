// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Whether two paths name one existing file (through links and "..").
#include <QFileInfo>

namespace glyx {

inline bool SameFile(const QString &A, const QString &B) {
  const QString canonical = QFileInfo(A).canonicalFilePath();
  return !canonical.isEmpty() && canonical == QFileInfo(B).canonicalFilePath();
}

} // namespace glyx
