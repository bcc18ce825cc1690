// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/XcursorFrames.h"

#include "icons/KIcon.h"
#include "icons/XcursorFile.h"

#include <algorithm>

namespace glyx {

namespace {

// The largest side an image of a cursor file stores as a bitmap (with its hot spot); larger
// ones are kept as PNG.
constexpr int LargestBitmapSide = 256;

} // namespace

// Raises for a negative Index or one at or past FrameCount(). Otherwise it clears Icon, marks it
// as a cursor and adds one image per nominal size that has at least Index+1 images, in the order
// ImagesOfFrame gives.
void LoadXcursorFrame(const TXcursorReader &Reader, int Index, TKIcon &Icon) {
  if (Index < 0 || static_cast<std::size_t>(Index) >= Reader.FrameCount())
    throw Exception("Invalid icon resource index");
  Icon.Clear();
  Icon.SetCursor(true);
  for (const std::size_t i : Reader.ImagesOfFrame(static_cast<std::size_t>(Index))) {
    TXcursorImage image = Reader.Image(i);
    // Both sides must be at most LargestBitmapSide: a 256x256 image is stored as a bitmap, while a
    // 257x32 one stays PNG.
    const bool bitmap =
        std::max(image.Picture.Width(), image.Picture.Height()) <= LargestBitmapSide;
    Icon.AddFromPng(&image.Picture, bitmap ? TKIcon::TStorage::Bitmap : TKIcon::TStorage::Png);
    // The image just added is the last one, so IconCount()-1 addresses it for both its mask and
    // its hot spot.
    Icon.MaskFromAlpha(Icon.IconCount() - 1);
    Icon.SetHotSpot(Icon.IconCount() - 1, image.Info.HotSpot);
  }
}

// Each step's rate comes from the delay of the first image ImagesOfFrame lists for that frame.
// front() needs that list to be non-empty: FrameCount is the most images any size has, so some
// size reaches every frame below it. DisplayRate repeats the first step's rate.
TAnimatedCursor XcursorSteps(const TXcursorReader &Reader) {
  TAnimatedCursor steps;
  const std::size_t frames = Reader.FrameCount();
  steps.HeaderFrames = steps.Steps = static_cast<std::uint32_t>(frames);
  steps.Flags = 1;
  steps.Frames.resize(frames);
  for (std::size_t frame = 0; frame < frames; ++frame)
    steps.Rates.push_back(
        JiffiesOfMs(Reader.Images()[Reader.ImagesOfFrame(frame).front()].DelayMs));
  steps.DisplayRate = steps.Rates.front();
  return steps;
}

// Rounds to the nearest 1/60 s, widened to 64 bits so that large delays cannot overflow. For
// example, 50 ms gives (3000+500)/1000 = 3, while 5 ms gives 0 and is raised to 1.
std::uint32_t JiffiesOfMs(std::uint32_t DelayMs) {
  return std::max<std::uint32_t>(
      1, static_cast<std::uint32_t>((std::uint64_t{DelayMs} * 60 + 500) / 1000));
}

} // namespace glyx
