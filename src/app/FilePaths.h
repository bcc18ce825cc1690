// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Paths between the window's texts and the file system, one way for the whole window: file names
// are UTF-8, as on the desktops the program runs on, and a name that is not valid UTF-8 keeps its
// bytes (see FileNames.h).
#include "platform/qt/FileNames.h"

#include <QString>

#include <filesystem>

namespace glyx {

inline std::filesystem::path PathOf(const QString &Text) {
  return std::filesystem::path(FileNameBytes(Text));
}

inline QString TextOf(const std::filesystem::path &Path) {
  return FileNameText(Path.native());
}

} // namespace glyx
