// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TKAlphaBitmap: a width x height buffer of 32-bit pixels (B, G, R, A with straight alpha, rows
// bottom-up, exactly 4 x width bytes each) in a DIB section selected into the buffer's own memory
// device context, so that blits read and write it directly. The icon container composes its
// images on it.
#include "icons/KGraphic.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"

#include <cstdint>

namespace glyx {

// Raises EOutOfResources ("GDI object could not be created.") when a GDI call that creates an
// object returned no handle; otherwise hands the handle on.
template <class Tag> GdiHandle<Tag> GdiCheck(GdiHandle<Tag> Handle) {
  if (!Handle)
    throw EOutOfResources();
  return Handle;
}

// A pixel as GetPixel and SetPixel see it: red, green, blue, alpha from the low byte up.
struct TKColorRec {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  std::uint8_t A = 0;

  std::uint32_t Value() const {
    return std::uint32_t{R} | std::uint32_t{G} << 8 | std::uint32_t{B} << 16 |
           std::uint32_t{A} << 24;
  }
  static TKColorRec FromValue(std::uint32_t Value) {
    return {static_cast<std::uint8_t>(Value), static_cast<std::uint8_t>(Value >> 8),
            static_cast<std::uint8_t>(Value >> 16), static_cast<std::uint8_t>(Value >> 24)};
  }
  friend bool operator==(const TKColorRec &, const TKColorRec &) = default;
};

class TKAlphaBitmap : public TKGraphic {
public:
  TKAlphaBitmap();
  ~TKAlphaBitmap() override;

  const char *ClassName() const override { return "TKAlphaBitmap"; }

  // Negative sizes count as 0. A new size replaces the pixels with new, uninitialised ones; an
  // unchanged size does nothing; 0 in either direction empties the buffer.
  void SetSize(int Width, int Height);
  void SetWidth(int Value) override { SetSize(Value, FHeight); }
  void SetHeight(int Value) override { SetSize(FWidth, Value); }

  // Memory row Index, that is image row Height - 1 - Index counted from the top.
  std::uint8_t *GetScanLine(int Index) const;
  // Y counts from the top; outside the buffer GetPixel gives 0 and SetPixel does nothing.
  TKColorRec GetPixel(int X, int Y) const;
  void SetPixel(int X, int Y, TKColorRec Value);

  // Fills the whole buffer from Rect of the canvas (stretched). A canvas whose mapping mode
  // scales gives no pixels to read: the buffer is filled with its brush colour then.
  void DrawFrom(TCanvas &Canvas, const TRect &Rect);
  // Copies the whole buffer into Rect of the canvas (stretched).
  void DrawTo(TCanvas &Canvas, const TRect &Rect);
  // Reads another graphic: the buffer takes its size and the graphic is drawn onto it.
  virtual void LoadFromGraphic(TGraphic &Graphic);

  // Drawn as a graphic, the buffer is copied (DirectCopy) or blended with its alpha over the
  // target.
  void Draw(TCanvas &Canvas, const TRect &Rect) override;
  // A BMP file of 32 bits.
  void LoadFromStream(TStream &Stream) override;
  void SaveToStream(TStream &Stream) override;

  virtual void LockUpdate();
  // Fires the change event when the outermost lock ends and the pixels changed meanwhile.
  virtual void UnlockUpdate();

  HBITMAP Handle() const { return FHandle; }
  TCanvas &Canvas() { return FCanvas; }
  bool AutoMirror() const { return FAutoMirror; }
  void SetAutoMirror(bool Value) { FAutoMirror = Value; }
  bool DirectCopy() const { return FDirectCopy; }
  void SetDirectCopy(bool Value) { FDirectCopy = Value; }
  std::uint8_t *Pixels() const { return FPixels; }

protected:
  // Hooks for subclasses that keep pixels elsewhere: DrawTo calls UpdateHandle before it reads
  // the DIB section, DrawFrom calls UpdatePixels after it wrote it.
  virtual void UpdateHandle() {}
  virtual void UpdatePixels() {}
  void Changed() override;
  int GetWidth() const override { return FWidth; }
  int GetHeight() const override { return FHeight; }
  bool GetEmpty() const override { return !FHandle; }

private:
  bool FAutoMirror = true;
  TCanvas FCanvas;
  bool FDirectCopy = false;
  HBITMAP FHandle;
  int FHeight = 0;
  HBITMAP FOldBitmap;
  std::uint8_t *FPixels = nullptr;
  bool FPixelsChanged = false;
  int FUpdateLock = 0;
  int FWidth = 0;
};

} // namespace glyx
