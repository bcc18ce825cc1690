// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Application icons in a freedesktop icon theme: one PNG per standard size, at
// THEME/SIZExSIZE/apps/NAME.png, so that a desktop entry can name the icon by NAME.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace glyx {

class TKIcon;
class TAtomicFileBatch;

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

// Adds to Batch one PNG per image of ThemeIconImages, creating the size folders; returns the
// sizes. Raises an error when the icon has no image of a standard size, and a TPathError when a
// file cannot be written.
std::vector<int> AddThemeIcons(TAtomicFileBatch &Batch, const TKIcon &Icon,
                               const std::filesystem::path &Theme, const std::string &Name);

// Removes NAME's icons of the given sizes that exist, telling OnRemoved each one; a path there
// that is not a regular file, or cannot be removed, raises a TPathError. A size's folders that
// are left empty are removed too. Returns how many icons were removed.
int RemoveThemeIcons(const std::filesystem::path &Theme, const std::string &Name,
                     const std::vector<int> &Sizes,
                     const std::function<void(const std::filesystem::path &)> &OnRemoved);

} // namespace glyx
