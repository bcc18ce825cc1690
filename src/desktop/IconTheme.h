// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Application icons in a freedesktop icon theme: one PNG per standard size, at
// THEME/SIZExSIZE/apps/NAME.png, so that a desktop entry can name the icon by NAME.
#include <filesystem>
#include <map>
#include <string>

namespace glyx {

class TKIcon;

// The sizes icon themes keep application icons at.
inline constexpr int ThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 96, 128, 256};
// Why an icon without an image of one of those sizes cannot go into the theme.
inline constexpr const char *NoThemeSizeMessage =
    "The icon has no image of a standard size (16, 22, 24, 32, 48, 64, 96, 128 or 256 pixels)";

// $XDG_DATA_HOME/icons/hicolor, $XDG_DATA_HOME being ~/.local/share when unset; raises an error
// when neither variable is set.
std::filesystem::path DefaultIconThemeDir();

// Letters, digits and . _ + - only, not starting with a dot, at most 200 characters: a name that
// stays inside the theme's folders.
bool IsSafeIconName(const std::string &Name);

std::filesystem::path ThemeIconPath(const std::filesystem::path &Theme, int Size,
                                    const std::string &Name);

// For each standard size the icon holds, its deepest square image of that size (size -> image).
std::map<int, int> ThemeIconImages(const TKIcon &Icon);

} // namespace glyx
