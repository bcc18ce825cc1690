// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/IconTheme.h"

#include "icons/IconExport.h"
#include "icons/KIcon.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace glyx {

namespace fs = std::filesystem;

fs::path DefaultIconThemeDir() {
  // Only an absolute XDG_DATA_HOME is used; a relative one falls back on HOME.
  if (const char *data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return fs::path(data) / "icons" / "hicolor";
  const char *home = std::getenv("HOME");
  if (!home || !*home)
    throw std::runtime_error("Neither XDG_DATA_HOME nor HOME is set: give --theme-dir");
  return fs::path(home) / ".local" / "share" / "icons" / "hicolor";
}

bool IsSafeIconName(const std::string &Name) {
  // The allowed characters hold no slash or blank, so the name stays one file inside a size's apps
  // folder.
  return !Name.empty() && Name[0] != '.' && Name.size() <= 200 &&
         Name.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._+-") == std::string::npos;
}

fs::path ThemeIconPath(const fs::path &Theme, int Size, const std::string &Name) {
  const std::string size = std::to_string(Size);
  // Size 48 and name "foo" give Theme/48x48/apps/foo.png.
  return Theme / (size + "x" + size) / "apps" / (Name + ".png");
}

std::map<int, int> ThemeIconImages(const TKIcon &Icon) {
  std::map<int, int> chosen; // size -> image
  for (int image = 0; image < Icon.IconCount(); ++image) {
    const TKIconDimension size = ImageSize(Icon, image);
    // Non-square images and sizes outside ThemeIconSizes are passed over.
    if (size.Width != size.Height || std::find(std::begin(ThemeIconSizes), std::end(ThemeIconSizes),
                                               size.Width) == std::end(ThemeIconSizes))
      continue;
    const auto [at, added] = chosen.try_emplace(size.Width, image);
    // Of two images of one size, the one with more bits per pixel wins; on a tie, the earlier
    // image stays.
    if (!added && Icon.ImageInfo(image).Bpp > Icon.ImageInfo(at->second).Bpp)
      at->second = image;
  }
  return chosen;
}

} // namespace glyx
