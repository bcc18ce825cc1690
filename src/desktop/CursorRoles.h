// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The 17 roles of a Windows cursor scheme, in the order a scheme lists them, with everything
// the program knows of each: the name it goes by here, the name Windows shows, the value under
// "Control Panel\Cursors" that holds it, the file names theme makers give it, and the names
// programs on X and Wayland desktops ask for when they want it (CSS and freedesktop names, the X
// core names, the hashed names of Qt and GTK). This is the one table of them.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace glyx {

inline constexpr int CursorRoleCount = 17;

struct TCursorRole {
  std::string_view Key;      // "normal", ...: the role in --map and in reports
  std::string_view Title;    // "Normal Select", as Windows shows it
  std::string_view Registry; // "Arrow": its value under HKCU "Control Panel\Cursors"
  std::span<const std::string_view> FileNames;   // theme makers' names, without separators
  std::span<const std::string_view> CursorNames; // the first is the file, the others links
};

// The roles in scheme order.
std::span<const TCursorRole> CursorRoles();

// The role whose Key, Title (without regard to case, spaces, "-" and "_") or Registry name Text
// is; none for any other text.
std::optional<int> CursorRoleOfName(std::string_view Text);

// Lower case, with the separators "_", "-", "." and blanks taken out: how file names compare.
std::string FoldedName(std::string_view Text);

} // namespace glyx
