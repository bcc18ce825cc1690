// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/gdi/Blit.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"

#include <algorithm>
#include <vector>

namespace glyx {

namespace {

// The range [First, Last) of target positions 0 ... Count - 1 that lie inside the target
// (Origin + i in 0 ... TargetSize - 1) and whose source position lies inside the source.
struct Span {
  // First and Last index the target relative to its origin, so X + First is the first target pixel
  // written.
  std::int64_t First = 0;
  std::int64_t Last = 0;
};

// The source position under the centre of target position I.
std::int64_t SourceAt(std::int64_t I, std::int64_t SourceOrigin, std::int64_t SourceCount,
                      std::int64_t Count) {
  // The centre of target index I, which is I + 0.5, is scaled by SourceCount / Count using only
  // integers. For example, shrinking 4 source pixels to 2 gives I = 0 → 1 and I = 1 → 3.
  return SourceOrigin + (2 * I + 1) * SourceCount / (2 * Count);
}

Span Visible(std::int64_t Origin, std::int64_t Count, std::int64_t TargetSize,
             std::int64_t SourceOrigin, std::int64_t SourceCount, std::int64_t SourceSize) {
  // The range is clipped to the target first. With Origin -3 and Count 10 into a target 5 wide,
  // First is 3 and Last is min(10, 8) = 8, which is 5 columns.
  Span span{std::max<std::int64_t>(0, -Origin), std::min(Count, TargetSize - Origin)};
  const auto inside = [&](std::int64_t I) {
    const std::int64_t s = SourceAt(I, SourceOrigin, SourceCount, Count);
    return s >= 0 && s < SourceSize;
  };
  while (span.First < span.Last && !inside(span.First))
    ++span.First;
  while (span.Last > span.First && !inside(span.Last - 1))
    --span.Last;
  return span;
}

// Any other code is copied unchanged, but StretchPixels only lets SRCCOPY through besides these
// two.
BgrxPixel Apply(std::uint32_t Rop, BgrxPixel Source, BgrxPixel Dest) {
  switch (Rop) {
  case SRCAND:
    return Source & Dest;
  case SRCINVERT:
    return Source ^ Dest;
  default:
    return Source;
  }
}

} // namespace

bool StretchPixels(const PixelLayout &Source, int SourceX, int SourceY, int SourceWidth,
                   int SourceHeight, const PixelLayout &Dest, int X, int Y, int Width, int Height,
                   std::uint32_t Rop) {
  if (Width <= 0 || Height <= 0 || SourceWidth <= 0 || SourceHeight <= 0 ||
      (Rop != SRCCOPY && Rop != SRCAND && Rop != SRCINVERT))
    return false;
  const Span cols = Visible(X, Width, Dest.Width, SourceX, SourceWidth, Source.Width);
  const Span rows = Visible(Y, Height, Dest.Height, SourceY, SourceHeight, Source.Height);
  // A rectangle that is clipped away completely still counts as success.
  if (cols.First >= cols.Last || rows.First >= rows.Last)
    return true;
  // firstX and lastX are the outermost source columns that the visible target columns read, so a
  // row buffer of lastX - firstX + 1 values covers them all.
  const int count = static_cast<int>(cols.Last - cols.First);
  const int firstX = static_cast<int>(SourceAt(cols.First, SourceX, SourceWidth, Width));
  const int lastX = static_cast<int>(SourceAt(cols.Last - 1, SourceX, SourceWidth, Width));
  const int targetX = static_cast<int>(X + cols.First);

  // A copy of the same size and format moves the stored values row by row.
  if (Rop == SRCCOPY && SourceWidth == Width) {
    // When the widths are equal, (2I + 1) * W / (2W) is I, so source columns map one to one and
    // each row is a block copy. Heights may still differ, because every row picks its own source
    // row.
    for (std::int64_t j = rows.First; j < rows.Last; ++j)
      CopyPixelBlock(Source, firstX, static_cast<int>(SourceAt(j, SourceY, SourceHeight, Height)),
                     Dest, targetX, static_cast<int>(Y + j), count, 1);
    return true;
  }

  // Only SRCCOPY may move stored values without conversion. SRCAND and SRCINVERT must work on the
  // converted BGRX words.
  const bool raw = Rop == SRCCOPY && Source.SameFormat(Dest);
  std::vector<std::uint32_t> sourceRow(static_cast<std::size_t>(lastX - firstX + 1));
  std::vector<std::uint32_t> targetRow(static_cast<std::size_t>(count));
  // The source column of every target column is worked out once, as an offset into sourceRow, and
  // reused for every row.
  std::vector<int> sourceCols(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    sourceCols[i] =
        static_cast<int>(SourceAt(cols.First + i, SourceX, SourceWidth, Width)) - firstX;
  for (std::int64_t j = rows.First; j < rows.Last; ++j) {
    const int sourceY = static_cast<int>(SourceAt(j, SourceY, SourceHeight, Height));
    const int targetY = static_cast<int>(Y + j);
    const int n = static_cast<int>(sourceRow.size());
    if (raw) {
      ReadRawPixels(Source, firstX, sourceY, n, sourceRow.data());
      for (int i = 0; i < count; ++i)
        targetRow[i] = sourceRow[sourceCols[i]];
      WriteRawPixels(Dest, targetX, targetY, count, targetRow.data());
      continue;
    }
    ReadPixels(Source, firstX, sourceY, n, sourceRow.data());
    // The existing target pixels are read only when the operation combines with them. Under
    // SRCCOPY, Apply ignores the old contents of targetRow.
    if (Rop != SRCCOPY)
      ReadPixels(Dest, targetX, targetY, count, targetRow.data());
    for (int i = 0; i < count; ++i)
      targetRow[i] = Apply(Rop, sourceRow[sourceCols[i]], targetRow[i]);
    WritePixels(Dest, targetX, targetY, count, targetRow.data());
  }
  return true;
}

bool StretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int SourceX, int SourceY,
                int SourceWidth, int SourceHeight, std::uint32_t Rop) {
  const GdiBitmap *target = SelectedBitmap(Dest);
  const GdiBitmap *source = SelectedBitmap(Source);
  // SelectedBitmap gives null for a screen context as well as for an unknown handle, so both
  // contexts must be memory contexts.
  if (!target || !source)
    return false;
  return StretchPixels(source->Pixels(), SourceX, SourceY, SourceWidth, SourceHeight,
                       target->Pixels(), X, Y, Width, Height, Rop);
}

bool BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Source, int SourceX, int SourceY,
            std::uint32_t Rop) {
  // Equal source and target extents make a SRCCOPY take the row-copy path.
  return StretchBlt(Dest, X, Y, Width, Height, Source, SourceX, SourceY, Width, Height, Rop);
}

bool FillSolidRect(HDC DC, int X, int Y, int Width, int Height, COLORREF Color) {
  const GdiBitmap *target = SelectedBitmap(DC);
  if (!target || Width <= 0 || Height <= 0)
    return false;
  const PixelLayout pixels = target->Pixels();
  // The right and bottom edges are computed in 64 bits so that X + Width cannot overflow. For
  // example, X = -2 and Width 5 on an 8-pixel-wide bitmap fills columns 0 to 2.
  const int left = std::max(X, 0);
  const int right = static_cast<int>(std::min<std::int64_t>(std::int64_t{X} + Width, pixels.Width));
  const int top = std::max(Y, 0);
  const int bottom =
      static_cast<int>(std::min<std::int64_t>(std::int64_t{Y} + Height, pixels.Height));
  if (left >= right)
    return true;
  // One row in the converted colour is built once and then written into every clipped row.
  const std::vector<BgrxPixel> row(static_cast<std::size_t>(right - left), ColorToBgrx(Color));
  for (int y = top; y < bottom; ++y)
    WritePixels(pixels, left, y, right - left, row.data());
  return true;
}

} // namespace glyx
