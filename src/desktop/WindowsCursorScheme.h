// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An Xcursor theme carried to Windows: one .cur (or, for an animation, .ani) file per role, named
// after the role ("normal.cur", "working.ani"), and an install.inf that installs them as a cursor
// scheme naming all 17 roles.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace glyx {

// Every nominal size of the theme (up to 256 pixels) in each cursor, instead of one size.
inline constexpr int EveryCursorSize = 0;

// Writes the cursors of Theme (a folder holding cursors/, its links followed) into Folder (made
// when missing) at Size pixels (or EveryCursorSize), and install.inf. Each file is written
// whole or not at all; OnWritten is told each one. A role the theme lacks takes the normal
// cursor in the INF, with a note; a role whose file cannot be read is noted. Raises an error
// when the theme has no cursor for any role.
void WriteWindowsCursorScheme(const std::filesystem::path &Theme,
                              const std::filesystem::path &Folder, int Size,
                              std::vector<std::string> &Notes,
                              const std::function<void(const std::filesystem::path &)> &OnWritten);

// The install.inf text of a scheme Name whose roles have the files Files (17, in role order).
std::string WindowsSchemeInf(const std::string &Name, const std::vector<std::string> &Files);

} // namespace glyx
