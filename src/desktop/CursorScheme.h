// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A Windows cursor scheme: which file of a theme folder stands for each of the 17 roles. It is
// read from the scheme installer Windows themes ship (an INF file), or from the file names of a
// folder of .cur and .ani files.
//
// The INF is read as Windows reads it: sections and keys without regard to case, %name%
// replaced by the [Strings] value of that name (%% is a percent sign), and the scheme is the
// value that the AddReg sections of [DefaultInstall] write under the key of cursor schemes
// (HKCU "Control Panel\Cursors\Schemes", or the machine-wide one): up to 17 paths separated by
// commas, in role order. Roles it leaves empty are taken from the values that set the current
// cursors (Arrow, Help, ... under "Control Panel\Cursors"), then from the folder's file names.
// Every path is looked up inside the theme folder only: by its path after the Windows folder it
// names (%10%\...), then by its file name, without regard to case; ".." and absolute paths never
// lead out. Strings that expand into each other stop after a few rounds, and expansion has a
// budget, so that no INF costs more than a bounded amount of time and memory.
#include "desktop/CursorRoles.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace glyx {

// The largest INF file read: real ones hold a few KB.
inline constexpr std::size_t MaxSchemeInfBytes = 1024 * 1024;

struct TCursorScheme {
  std::string Name;             // the scheme's name; empty when none was found
  std::filesystem::path Folder; // the theme folder the files lie in
  std::array<std::filesystem::path, CursorRoleCount> Files; // empty where the role has none
  std::vector<std::string> Notes; // what was missing, unplaced or odd, one line each
};

// Reads the scheme of an INF file; the theme folder is the INF's. Raises an error for a file
// that cannot be read, is not a regular file or is larger than MaxSchemeInfBytes.
TCursorScheme ReadSchemeInf(const std::filesystem::path &Inf);

// The same for the bytes of an INF file whose theme folder is Folder.
TCursorScheme ReadSchemeInfText(const std::string &Bytes, const std::filesystem::path &Folder);

// Maps the .cur and .ani files of Folder to roles by their names ("arrow", "Normal Select",
// "busy_2", ...; a plain name wins over its variants); files it cannot place are noted.
TCursorScheme ReadSchemeFolder(const std::filesystem::path &Folder);

// An INF file, or a folder: its INF (install.inf first) when it has one, else its file names.
TCursorScheme ReadCursorScheme(const std::filesystem::path &Source);

} // namespace glyx
