// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/IconTheme.h"

#include "desktop/PathError.h"
#include "icons/IconExport.h"
#include "icons/KIcon.h"
#include "platform/rtl/AtomicFile.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace glyx {

namespace fs = std::filesystem;

fs::path DefaultIconThemeDir() {
  if (const char *data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return fs::path(data) / "icons" / "hicolor";
  const char *home = std::getenv("HOME");
  if (!home || !*home)
    throw std::runtime_error("Neither XDG_DATA_HOME nor HOME is set: give --theme-dir");
  return fs::path(home) / ".local" / "share" / "icons" / "hicolor";
}

bool IsSafeIconName(const std::string &Name) {
  return !Name.empty() && Name[0] != '.' && Name.size() <= 200 &&
         Name.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._+-") == std::string::npos;
}

fs::path ThemeIconPath(const fs::path &Theme, int Size, const std::string &Name) {
  const std::string size = std::to_string(Size);
  return Theme / (size + "x" + size) / "apps" / (Name + ".png");
}

std::map<int, int> ThemeIconImages(const TKIcon &Icon) {
  std::map<int, int> chosen; // size -> image
  for (int image = 0; image < Icon.IconCount(); ++image) {
    const TKIconDimension size = ImageSize(Icon, image);
    if (size.Width != size.Height || std::find(std::begin(ThemeIconSizes), std::end(ThemeIconSizes),
                                               size.Width) == std::end(ThemeIconSizes))
      continue;
    const auto [at, added] = chosen.try_emplace(size.Width, image);
    if (!added && Icon.ImageInfo(image).Bpp > Icon.ImageInfo(at->second).Bpp)
      at->second = image;
  }
  return chosen;
}

std::vector<int> AddThemeIcons(TAtomicFileBatch &Batch, const TKIcon &Icon, const fs::path &Theme,
                               const std::string &Name) {
  const std::map<int, int> images = ThemeIconImages(Icon);
  if (images.empty())
    throw std::runtime_error(NoThemeSizeMessage);
  std::vector<int> sizes;
  for (const auto &[size, image] : images) {
    const fs::path target = ThemeIconPath(Theme, size, Name);
    AboutPath(target, [&, image = image] {
      fs::create_directories(target.parent_path());
      Batch.Add(target, [&](TStream &Stream) {
        WriteIconImage(Icon, image, TImageFileKind::Png, {.Transparent = true}, Stream);
      });
    });
    sizes.push_back(size);
  }
  return sizes;
}

int RemoveThemeIcons(const fs::path &Theme, const std::string &Name, const std::vector<int> &Sizes,
                     const std::function<void(const fs::path &)> &OnRemoved) {
  int removed = 0;
  for (const int size : Sizes) {
    const fs::path target = ThemeIconPath(Theme, size, Name);
    std::error_code error;
    const fs::file_status status = fs::symlink_status(target, error);
    if (!fs::exists(status))
      continue;
    if (!fs::is_regular_file(status))
      throw TPathError(target, "Not a regular file");
    if (!fs::remove(target, error))
      throw TPathError(target, error.message());
    OnRemoved(target);
    ++removed;
    // The size's folders go too once nothing else is left in them.
    if (fs::remove(target.parent_path(), error))
      fs::remove(target.parent_path().parent_path(), error);
  }
  return removed;
}

} // namespace glyx
