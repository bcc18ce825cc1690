// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/DibImage.h"

#include "platform/gdi/DibSection.h"
#include "platform/rtl/Exceptions.h"

namespace glyx {

namespace {

HBITMAP CreateTopDown32(int Width, int Height) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = Width;
  // A negative height makes the DIB top-down, with row 0 at the top, which DibSectionImage
  // requires.
  info.bmiHeader.biHeight = -Height;
  info.bmiHeader.biBitCount = 32;
  const HBITMAP bitmap = CreateDIBSection(HDC{}, info, DIB_RGB_COLORS, nullptr);
  if (!bitmap)
    throw EOutOfResources();
  return bitmap;
}

} // namespace

QImage DibSectionImage(HBITMAP Bitmap, QImage::Format Format) {
  const auto *section = GdiLookup<DibSection>(Bitmap);
  // QImage expects rows from the top and four bytes per pixel, so only such sections are wrapped.
  if (!section || section->BitCount() != 32 || !section->TopDown())
    return {};
  // This QImage neither copies nor owns the bits, and its stride comes from the section.
  return QImage(section->Bits(), section->Width(), section->Height(),
                static_cast<qsizetype>(section->RowBytes()), Format);
}

TDibCanvas::TDibCanvas(int Width, int Height)
    : FBitmap(CreateTopDown32(Width, Height)), FCanvas(FDC.Handle()), FWidth(Width),
      FHeight(Height) {
  // Once the bitmap is selected, FCanvas, built on FDC's handle, draws into the bitmap's pixels.
  FDC.Select(FBitmap.Get());
}

QImage TDibCanvas::Image(QImage::Format Format) const {
  return DibSectionImage(FBitmap.Get(), Format);
}

void TDibCanvas::Fill(TColor Color) {
  FCanvas.SetBrushColor(Color);
  // The rectangle spans the stored size, which is the whole bitmap.
  FCanvas.FillRect({0, 0, FWidth, FHeight});
}

} // namespace glyx
