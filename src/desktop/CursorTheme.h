// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Xcursor themes made of cursor schemes: THEMES/NAME/index.theme and THEMES/NAME/cursors/ with
// one Xcursor file per role (named by the role's first name in CursorRoles) and every other
// name of the role as a symbolic link to it.
//
// A theme is written into a hidden folder beside its place and renamed into place when it is
// complete, so that the desktop sees the whole theme or none. It carries the file
// CursorThemeMark; a theme folder without it was not written here and is never replaced or
// removed. Links are never followed out of the target: a target that is a link is refused.
#include "desktop/CursorScheme.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace glyx {

inline constexpr int DefaultCursorSizes[] = {24, 32, 48, 64, 96};
inline constexpr const char *CursorThemeMark = ".glyphary-cursor-theme";
// What themes made here fall back on for the cursors they lack.
inline constexpr const char *InheritedCursorTheme = "default";

// Letters, digits, blanks and . _ + - only, not starting with a dot or blank, at most 100
// characters: a name that stays one folder and that settings can name.
bool IsSafeThemeName(const std::string &Name);

// The scheme's name (else its folder's) made fit to name a theme: other characters become "-".
std::string DefaultThemeName(const TCursorScheme &Scheme);

// $XDG_DATA_HOME/icons ($HOME/.local/share/icons when unset); raises an error without either.
std::filesystem::path UserIconsDir();

// One role of the theme to be written: its source file and the Xcursor file and links it gets.
struct TThemeRole {
  int Role = 0;
  std::filesystem::path Source;
  std::string File;               // under cursors/
  std::vector<std::string> Links; // under cursors/, each pointing at File
};

// The roles of Scheme that have a file.
std::vector<TThemeRole> PlanCursorTheme(const TCursorScheme &Scheme);

// The index.theme text of a theme.
std::string CursorThemeIndex(const std::string &Name, const std::string &Comment);

// Writes the theme NAME into Themes (made when missing). Roles whose file is no cursor are
// left out with a note in Notes; no role at all is an error. Replaces a theme of that name only
// when it carries CursorThemeMark. Progress is told each role as it is done.
std::filesystem::path
WriteCursorTheme(const TCursorScheme &Scheme, const std::string &Name,
                 const std::vector<int> &Sizes, const std::filesystem::path &Themes,
                 std::vector<std::string> &Notes,
                 const std::function<void(const TThemeRole &)> &Progress = {});

// Removes the theme NAME from Themes when it carries CursorThemeMark; raises an error when
// there is none or it was not written here.
void RemoveCursorTheme(const std::string &Name, const std::filesystem::path &Themes);

// Writes the cursor of Source as an Xcursor file with every size of Sizes (every step of an
// animation with its delay) to Stream. Raises the readers' errors for a file that is no cursor.
class TStream;
void WriteXcursorOf(const std::filesystem::path &Source, const std::vector<int> &Sizes,
                    TStream &Stream);

} // namespace glyx
