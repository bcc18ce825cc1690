// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TBitmap: a picture held in a DIB section (rows bottom-up) that is selected into the bitmap's
// own memory device context, so that its canvas draws straight into the pixels. It reads and
// writes BMP files (uncompressed, 1 to 32 bits) and may carry a monochrome mask bitmap.
#include "platform/gdi/DeviceContext.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <span>
#include <vector>

namespace glyx {

class TBitmap : public TGraphic {
public:
  TBitmap();
  ~TBitmap() override;

  const char *ClassName() const override { return "TBitmap"; }

  // The DIB section; 0 while the bitmap is empty.
  HBITMAP Handle() const { return FHandle; }
  // The mask bitmap that the bitmap owns (0 when none); a new one replaces and deletes the old.
  HBITMAP MaskHandle() const { return FMask; }
  void SetMaskHandle(HBITMAP Mask);

  // 32 bits when new. Changing the format or the size keeps the pixels of the overlap
  // (converted; indexed formats use the fixed colour tables of the raster); new pixels are black.
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat Value);
  void SetSize(int Width, int Height);
  void SetWidth(int Value) override { SetSize(Value, FHeight); }
  void SetHeight(int Value) override { SetSize(FWidth, Value); }

  TCanvas &Canvas() { return FCanvas; }

  // Reads a BMP file from the stream's position to its end; EInvalidGraphic when it is not an
  // uncompressed BMP that the raster can hold. The bitmap is unchanged then.
  void LoadFromStream(TStream &Stream) override;
  void LoadFromBytes(std::span<const std::uint8_t> Data);
  // Writes a BMP file (nothing for an empty bitmap).
  void SaveToStream(TStream &Stream) override;
  std::vector<std::uint8_t> SaveToBytes() const;

  // Copies the pixels into Rect of the canvas, stretched.
  void Draw(TCanvas &Canvas, const TRect &Rect) override;
  void Assign(const TGraphic *Source) override;

protected:
  // Converts into a TPngImage: a 32-bit bitmap gives its fourth bytes as alpha (all opaque when
  // they are all 0), other formats are opaque.
  bool AssignTo(TGraphic &Dest) const override;
  int GetWidth() const override { return FWidth; }
  int GetHeight() const override { return FHeight; }
  bool GetEmpty() const override { return !FHandle; }

private:
  // Makes a new DIB section from Info, copies the overlap of the old pixels and takes it.
  void Replace(const BITMAPINFO &Info, TPixelFormat Format);

  MemoryDC FDC;
  TCanvas FCanvas;
  HBITMAP FHandle;
  HBITMAP FMask;
  TPixelFormat FPixelFormat = pf32bit;
  int FWidth = 0;
  int FHeight = 0;
};

} // namespace glyx
