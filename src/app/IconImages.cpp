// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/IconImages.h"

#include "app/FilePaths.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/graphics/PngImage.h"

#include <QBuffer>

#include <cstring>
#include <exception>

namespace glyx {

QImage ImageWithAlpha(TKIcon &Icon, int Index) {
  // An index outside 0 to IconCount() - 1 gives a null image without touching the icon.
  if (Index < 0 || Index >= Icon.IconCount())
    return {};
  TPngImage pixels;
  try {
    Icon.CopyToPng(Index, &pixels);
  } catch (const std::exception &) {
    return {}; // an image that cannot be decoded
  }
  if (pixels.Empty())
    return {};
  QImage image(pixels.Width(), pixels.Height(), QImage::Format_RGBA8888);
  // Copied row by row through each side's own ScanLine, width x 4 bytes per row, so neither side's
  // row stride matters; a 32-wide image copies 128 bytes a row.
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(image.scanLine(y), pixels.ScanLine(y), static_cast<std::size_t>(image.width()) * 4);
  return image;
}

QByteArray ImagePng(TKIcon &Icon, int Index) {
  const QImage image = ImageWithAlpha(Icon, Index);
  if (image.isNull())
    return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

int BestImage(const TKIcon &Icon) {
  int best = -1;
  long long bestArea = 0;
  int bestDepth = 0;
  for (int i = 0; i < Icon.IconCount(); ++i) {
    const TKIconImageInfo image = Icon.ImageInfo(i);
    // The area is computed in long long, so the product of two large sides cannot overflow int.
    const long long area = static_cast<long long>(image.Width) * image.Height;
    // An equal area goes to the deeper image, and an exact tie keeps the earlier one; 48 x 48 at 8
    // bits loses to 48 x 48 at 32 bits, yet beats 32 x 32 at 32 bits.
    if (best < 0 || area > bestArea || (area == bestArea && image.Bpp > bestDepth)) {
      best = i;
      bestArea = area;
      bestDepth = image.Bpp;
    }
  }
  return best;
}

bool LoadIcon(TKIcon &Icon, const QString &FileName, int IconIndex, QString *Error) {
  try {
    LoadIconOfFile(Icon, PathOf(FileName), IconIndex);
    return true;
  } catch (const std::exception &error) {
    // Error may be null, and then the reason is dropped.
    if (Error)
      *Error = QString::fromUtf8(error.what());
    return false;
  }
}

} // namespace glyx
