// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/IconPicture.h"

#include "platform/graphics/PngImage.h"
#include "platform/graphics/Resample.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace glyx {

// Rounds to nearest and keeps at least 1 pixel; 300 x 150 into 256 gives 256 and (38400 + 150) /
// 300 = 128. The product is taken in 64 bits.
TKIconDimension FitInto(TKIconDimension Image, int Size) {
  const int longer = std::max(Image.Width, Image.Height);
  if (longer <= Size)
    return Image;
  const auto scale = [&](int Side) {
    return std::max(1, int((std::int64_t{Side} * Size + longer / 2) / longer));
  };
  return {scale(Image.Width), scale(Image.Height)};
}

int ImageForSize(const TKIcon &Icon, int Size) {
  const auto longer = [&](int Index) {
    const TKIconDimension size = Icon.Dimensions(Index);
    return std::max(size.Width, size.Height);
  };
  // Large enough beats too small; then the smaller of two large enough, the larger of two too
  // small; then the deeper.
  const auto better = [&](int Candidate, int Best) {
    const int candidateSide = longer(Candidate);
    const int bestSide = longer(Best);
    const bool candidateFills = candidateSide >= Size;
    if (candidateFills != (bestSide >= Size))
      return candidateFills;
    // For Size 48 with images of 32, 64 and 256, 64 wins: both large ones beat 32, and of those
    // the smaller is taken.
    if (candidateSide != bestSide)
      return candidateFills ? candidateSide < bestSide : candidateSide > bestSide;
    return Icon.ImageInfo(Candidate).Bpp > Icon.ImageInfo(Best).Bpp;
  };
  // The test is strict, so ties keep the earlier image; with no images best stays -1.
  int best = -1;
  for (int i = 0; i < Icon.IconCount(); ++i)
    if (best < 0 || better(i, best))
      best = i;
  return best;
}

TPngImage PictureForSize(const TKIcon &Icon, int Size) {
  const int index = ImageForSize(Icon, Size);
  TPngImage own;
  if (index < 0)
    return own;
  Icon.CopyToPng(index, &own);
  const TKIconDimension fitted = FitInto({own.Width(), own.Height()}, Size);
  // An image that already fits is returned as decoded, without resampling.
  if (fitted.Width == own.Width() && fitted.Height == own.Height())
    return own;
  return Resample(own, fitted.Width, fitted.Height);
}

void ShrinkLargeImages(TKIcon &Icon, int LargestSide) {
  std::vector<int> large;
  // Indices are collected first; new images go to the end, so these indices stay valid until the
  // deletions.
  for (int i = 0; i < Icon.IconCount(); ++i) {
    const TKIconDimension size = Icon.Dimensions(i);
    if (std::max(size.Width, size.Height) > LargestSide)
      large.push_back(i);
  }
  for (int index : large) {
    const TKIconImageInfo image = Icon.ImageInfo(index);
    const TKIconDimension fitted = FitInto({image.Width, image.Height}, LargestSide);
    bool present = false;
    // The scan also sees images added for earlier large ones, so two large images of one depth
    // that fit to the same size add only one.
    for (int i = 0; i < Icon.IconCount(); ++i) {
      const TKIconImageInfo other = Icon.ImageInfo(i);
      present = present || (other.Width == fitted.Width && other.Height == fitted.Height &&
                            other.Bpp == image.Bpp);
    }
    if (present)
      continue;
    TPngImage picture;
    Icon.CopyToPng(index, &picture);
    TPngImage smaller = Resample(picture, fitted.Width, fitted.Height);
    Icon.AddFromPng(&smaller, TKIcon::TStorage::Png);
  }
  // Deleted from the back so each deletion leaves the lower indices in place.
  for (auto i = large.rbegin(); i != large.rend(); ++i)
    Icon.Delete(*i);
}

} // namespace glyx
