// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The icon a command reads from a file: icon Index of a module, else the one icon of an icon
// file (index 0), as LoadIconOfFile reads it. Errors name the file; a folder or pipe is refused
// before any reader opens it.
#include <filesystem>

namespace glyx {
class TKIcon;
}

namespace glyx::cli {

void LoadFileIcon(TKIcon &Icon, const std::filesystem::path &File, int Index);
// Refuses an image number outside the icon: "Image 3 does not exist (the icon has 1 images)".
void CheckImageNumber(const TKIcon &Icon, const std::filesystem::path &File, int Image);

} // namespace glyx::cli
