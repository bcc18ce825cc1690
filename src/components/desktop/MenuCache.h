#pragma once
// Telling the desktop that its menu entries or icons changed. Most desktops watch the folders
// themselves; where a cache lies beside the entries or in the icon theme (made by
// update-desktop-database, gtk-update-icon-cache) it is brought up to date, and xdg-utils'
// menu refresh runs where it is installed. A tool that is missing is passed over, and none may
// take longer than a few seconds.
#include <filesystem>

namespace glyx {

void RefreshMenuCache(const std::filesystem::path &ApplicationsDir,
                      const std::filesystem::path &ThemeDir);

} // namespace glyx
