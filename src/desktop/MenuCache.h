// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Telling the desktop that its menu entries or icons changed. The desktops watch the folders of
// entries and icons themselves, but not the caches that may lie in them: where a cache lies
// beside the entries or in the icon theme (made by update-desktop-database,
// gtk-update-icon-cache) it is brought up to date, or the new icon would stay unseen. A tool
// that is missing is passed over, none may take longer than a few seconds, and nothing outside
// the two folders is touched.
#include <filesystem>

namespace glyx {

void RefreshMenuCache(const std::filesystem::path &ApplicationsDir,
                      const std::filesystem::path &ThemeDir);

} // namespace glyx
