// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/CursorImages.h"

#include "icons/AnimatedCursorFile.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/graphics/Resample.h"

#include <algorithm>
#include <cmath>

namespace glyx {

namespace {

// The image to make Size from: the smallest at least Size, else the largest; the deeper of two
// the same size.
int ImageForSize(const TKIcon &Cursor, int Size) {
  // Starts from image 0 and replaces it whenever a later image is better. With images of 16, 32
  // and 48 pixels, a size of 24 picks 32 and a size of 64 picks 48.
  int best = 0;
  const auto side = [&](int I) { return std::max(Cursor.Widths(I), Cursor.Heights(I)); };
  const auto better = [&](int I, int Than) {
    const bool large = side(I) >= Size, thanLarge = side(Than) >= Size;
    // An image of at least Size beats a smaller one. Among large images the smaller side wins, and
    // among small ones the larger.
    if (large != thanLarge)
      return large;
    if (side(I) != side(Than))
      return large ? side(I) < side(Than) : side(I) > side(Than);
    return Cursor.ImageInfo(I).Bpp > Cursor.ImageInfo(Than).Bpp;
  };
  for (int i = 1; i < Cursor.IconCount(); ++i)
    if (better(i, best))
      best = i;
  return best;
}

// Inverting pixels of an image without alpha come out of the container as clear pixels that
// keep a colour: they become black, and the clear pixels around them white.
void ShowInvertedPixels(TPngImage &Picture) {
  const int w = Picture.Width(), h = Picture.Height();
  // The marks go to a separate mask because the second pass makes inverted pixels opaque, after
  // which they could no longer be told apart.
  std::vector<std::uint8_t> inverted(std::size_t(w) * std::size_t(h));
  bool any = false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t *p = Picture.ScanLine(y) + 4 * x;
      if (p[3] == 0 && (p[0] | p[1] | p[2]) != 0) {
        inverted[std::size_t(y) * std::size_t(w) + std::size_t(x)] = 1;
        any = true;
      }
    }
  if (!any)
    return;
  const auto isInverted = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < w && y < h &&
           inverted[std::size_t(y) * std::size_t(w) + std::size_t(x)];
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t *p = Picture.ScanLine(y) + 4 * x;
      if (isInverted(x, y)) {
        p[0] = p[1] = p[2] = 0;
        p[3] = 255;
        continue;
      }
      // Opaque pixels stay as they are; only clear pixels among the eight neighbours of an
      // inverted one turn white.
      if (p[3] != 0)
        continue;
      bool border = false;
      for (int dy = -1; dy <= 1 && !border; ++dy)
        for (int dx = -1; dx <= 1 && !border; ++dx)
          border = isInverted(x + dx, y + dy);
      if (border)
        p[0] = p[1] = p[2] = p[3] = 255;
    }
}

} // namespace

TCursorPicture CursorPictureForSize(const TKIcon &Cursor, int Size) {
  const int index = ImageForSize(Cursor, Size);
  TPngImage source;
  Cursor.CopyToPng(index, &source);
  if (Cursor.ImageInfo(index).Bpp < 32)
    ShowInvertedPixels(source);
  const int side = std::max(source.Width(), source.Height());
  double scale = double(Size) / side;
  // A whole factor is used when it reaches at least three quarters of Size. For Size 64 and a
  // 24-pixel image, 2 × 24 × 4 = 192 ≥ 192, so the scale is 2 (48 pixels) instead of about 2.67.
  if (side < Size && (Size / side) * side * 4 >= 3 * Size)
    scale = Size / side; // a whole factor
  const int width = std::clamp(int(std::lround(source.Width() * scale)), 1, Size);
  const int height = std::clamp(int(std::lround(source.Height() * scale)), 1, Size);
  TCursorPicture out;
  TPngImage scaled = Resample(source, width, height);
  out.Picture.SetSize(Size, Size);
  // The scaled image fills the top-left corner of the Size-by-Size picture, copied row by row at
  // four bytes per pixel.
  for (int y = 0; y < height; ++y)
    std::copy_n(scaled.ScanLine(y), 4 * width, out.Picture.ScanLine(y));
  const TPoint hot = Cursor.HotSpot(index);
  const auto place = [&](int At, int Limit) {
    // Maps a hot-spot pixel's centre. At scale 2, pixel 5 becomes floor(5.5 × 2) = 11, clamped
    // inside the scaled image.
    return std::clamp(int(std::floor((At + 0.5) * scale)), 0, Limit - 1);
  };
  out.HotSpot = {place(hot.X, width), place(hot.Y, height)};
  return out;
}

std::size_t CursorStepCount(const std::filesystem::path &File) {
  const TAnimatedCursorFile animation(File);
  // A file that is not animated counts as one step.
  return animation.Animated() ? animation.Cursor().StepCount() : 1;
}

void ForEachCursorStep(const std::filesystem::path &File,
                       const std::function<void(const TKIcon &, std::uint32_t)> &Visit) {
  TKIcon cursor;
  const TAnimatedCursorFile animation(File);
  if (!animation.Animated()) {
    LoadIconFile(cursor, File);
    // A still cursor is visited once with a duration of 0.
    Visit(cursor, 0);
    return;
  }
  const TAnimatedCursor &steps = animation.Cursor();
  int loaded = -1;
  // Each step's rate becomes milliseconds rounded to the nearest: rate 5 gives (5000 + 30) / 60 =
  // 83.
  for (std::size_t step = 0; step < steps.StepCount(); ++step) {
    const int frame = static_cast<int>(steps.FrameOfStep(step));
    // A frame is loaded only when it differs from the previous step's frame. The same TKIcon is
    // passed to every visit and is overwritten by later loads.
    if (frame != loaded)
      animation.LoadFrame(cursor, frame);
    loaded = frame;
    // Rates count 1/60 s.
    Visit(cursor,
          static_cast<std::uint32_t>((std::uint64_t{steps.RateOfStep(step)} * 1000 + 30) / 60));
  }
}

} // namespace glyx
