// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/FileIcon.h"

#include "cli/CliSupport.h"
#include "cli/InputFile.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"

#include <string>

namespace glyx::cli {

// CheckInputFile runs inside ForFile, so a refused folder or pipe is reported against File in the
// same way as an error of LoadIconOfFile.
void LoadFileIcon(TKIcon &Icon, const std::filesystem::path &File, int Index) {
  ForFile(File, [&] {
    CheckInputFile(File);
    LoadIconOfFile(Icon, File, Index);
  });
}

void CheckImageNumber(const TKIcon &Icon, const std::filesystem::path &File, int Image) {
  // Image numbers run from 0 to IconCount() - 1: an icon of 2 images accepts 0 and 1 and refuses
  // 2, and an icon of no images refuses every number.
  if (Image < 0 || Image >= Icon.IconCount())
    throw FileError(File, "Image " + std::to_string(Image) + " does not exist (the icon has " +
                              std::to_string(Icon.IconCount()) + " images)");
}

} // namespace glyx::cli
