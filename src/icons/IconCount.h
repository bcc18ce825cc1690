// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How many icons a file holds, as the file list counts them, and the process-wide thumbnail
// limit.
//
// Counting opens and maps each file once and reads only what the count needs: the PE headers and
// the resource directory's type and icon-group tables of a module (the resource table of a 16-bit
// one), the header and directory of an icon file. Images are never decoded.
#include <filesystem>
#include <string>

namespace glyx {

struct TIconCount {
  int Icons = 0;
  // Why the file could not be counted ("Permission denied", a damaged module or icon directory);
  // empty when it was counted, also when it holds no icons.
  std::string Error;
  bool Failed() const { return !Error.empty(); }
};

// A module counts its icon-group resources; an icon or cursor file and an Apple icon file count
// 1, whatever number of images they hold (one without images is the error "Invalid icon
// format"); an animated cursor and an Xcursor file count their frames; any other file counts 0
// without error. A file that shrinks while it is counted is the error "changed while being read".
TIconCount CountIcons(const std::filesystem::path &FileName);

// The count of CountIcons, 0 when it failed.
int CountFileIcons(const std::filesystem::path &FileName);

// The number of icon-group resources of the file read as a data-only module; 0 when it is no
// module or a damaged one.
int CountModuleIcons(const std::filesystem::path &FileName);
// Why the file, whose headers make it a module, cannot be read as one ("Damaged module: ...", as
// CountIcons says it); empty for a sound module and for any other file.
std::string ModuleDamage(const std::filesystem::path &FileName);

} // namespace glyx
