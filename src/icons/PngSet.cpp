// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/PngSet.h"

#include "icons/IconExport.h"
#include "icons/KIcon.h"

#include <map>
#include <string>
#include <tuple>

namespace glyx {

std::vector<std::filesystem::path> PngSetNames(const TKIcon &Icon,
                                               const std::filesystem::path &Base) {
  std::vector<std::filesystem::path> names;
  std::map<std::tuple<int, int, int>, int> seen; // images so far of each size and depth
  for (int image = 0; image < Icon.IconCount(); ++image) {
    const TKIconImageInfo info = Icon.ImageInfo(image);
    const int repeat = ++seen[{info.Width, info.Height, info.Bpp}];
    std::string name = Base.filename().string() + "_" + std::to_string(info.Width) + "x" +
                       std::to_string(info.Height) + "_" + std::to_string(info.Bpp);
    if (repeat > 1)
      name += "_" + std::to_string(repeat);
    names.push_back(Base.parent_path() / (name + ".png"));
  }
  return names;
}

TPngSetWriter::TPngSetWriter(std::function<void(const std::filesystem::path &)> OnWritten)
    : FBatch(std::move(OnWritten), TFlush::WhenReplacing) {}

int TPngSetWriter::Add(const TKIcon &Icon, const std::filesystem::path &Base) {
  const std::vector<std::filesystem::path> names = PngSetNames(Icon, Base);
  for (int image = 0; image < Icon.IconCount(); ++image) {
    const std::filesystem::path &file = names[static_cast<std::size_t>(image)];
    try {
      FBatch.Add(file, [&](TStream &Stream) {
        WriteIconImage(Icon, image, TImageFileKind::Png, {.Transparent = true}, Stream);
      });
    } catch (const std::bad_alloc &) {
      throw;
    } catch (const std::exception &e) {
      throw EPngSetFile(file, e.what());
    }
  }
  return Icon.IconCount();
}

} // namespace glyx
