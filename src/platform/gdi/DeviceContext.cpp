// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/DeviceBitmap.h"
#include "platform/gdi/PixelFormats.h"
#include "platform/rtl/Exceptions.h"

#include <atomic>
#include <stdexcept>

namespace glyx {

namespace {
// The display depth is shared by every context and thread. It is atomic so that SetDisplayBpp and
// GetDisplayBpp need no lock.
std::atomic<int> DisplayBpp{32};
}

int DeviceContext::BitsPerPixel() const {
  return GetDisplayBpp();
}

void SetDisplayBpp(int Bpp) {
  // An unsupported depth throws and leaves the current value in place.
  if (!IsRasterBitCount(Bpp))
    throw std::invalid_argument("unsupported display depth " + std::to_string(Bpp));
  DisplayBpp = Bpp;
}

int GetDisplayBpp() {
  return DisplayBpp;
}

HDC GetDC(HWND Window) {
  // Only the screen, a null window, gets a context here. Any window handle gives 0.
  if (Window != nullptr)
    return {};
  return HDC(GdiAddObject(std::make_unique<DeviceContext>(Window)));
}

int ReleaseDC(HWND Window, HDC DC) {
  const auto *context = GdiLookup<DeviceContext>(DC);
  // Only a screen context is released this way, and only with the window it was got for. Memory
  // contexts go through DeleteDC.
  if (!context || context->Memory() || context->Window() != Window)
    return 0;
  return GdiRemoveObject(DC.Value()) ? 1 : 0;
}

int GetDeviceCaps(HDC DC, int Index) {
  const auto *context = GdiLookup<DeviceContext>(DC);
  if (!context)
    return 0;
  switch (Index) {
  case BITSPIXEL:
    return context->BitsPerPixel();
  case PLANES:
    return context->Planes();
  default:
    return 0;
  }
}

HDC CreateCompatibleDC(HDC DC) {
  if (DC && !GdiLookup<DeviceContext>(DC))
    return {};
  // A new memory context starts with the 1x1 monochrome stock bitmap, so it is never without a
  // selected bitmap.
  auto context = std::make_unique<DeviceContext>(nullptr, true);
  context->SetBitmap(StockBitmap());
  return HDC(GdiAddObject(std::move(context)));
}

bool DeleteDC(HDC DC) {
  auto *context = GdiLookup<DeviceContext>(DC);
  if (!context || !context->Memory())
    return false;
  // Clearing the mark lets the bitmap be selected into another context once this one is gone.
  if (auto *bitmap = GdiLookup<GdiBitmap>(context->Bitmap()))
    bitmap->SetSelectedInto(HDC{});
  return GdiRemoveObject(DC.Value());
}

HBITMAP SelectObject(HDC DC, HBITMAP Bitmap) {
  auto *context = GdiLookup<DeviceContext>(DC);
  auto *bitmap = GdiLookup<GdiBitmap>(Bitmap);
  if (!context || !context->Memory() || !bitmap)
    return {};
  const HBITMAP previous = context->Bitmap();
  // Reselecting the current bitmap returns it and leaves the marks untouched.
  if (previous == Bitmap)
    return previous;
  // The stock bitmap may be selected into any number of contexts.
  const bool stock = Bitmap == StockBitmap();
  // A bitmap that is already selected into a context cannot be selected into a second one. This
  // gives 0 and leaves both contexts as they were.
  if (!stock && bitmap->SelectedInto())
    return {};
  // The bitmap being replaced is unmarked, except the stock bitmap, which is never marked.
  if (auto *old = GdiLookup<GdiBitmap>(previous); old && previous != StockBitmap())
    old->SetSelectedInto(HDC{});
  if (!stock)
    bitmap->SetSelectedInto(DC);
  context->SetBitmap(Bitmap);
  return previous;
}

HBITMAP StockBitmap() {
  // This is created once on the first call, with thread-safe initialisation of a function-local
  // static.
  static const HBITMAP stock(GdiAddStockObject(std::make_unique<DeviceBitmap>(1, 1, 1)));
  return stock;
}

GdiBitmap *SelectedBitmap(HDC DC) {
  const auto *context = GdiLookup<DeviceContext>(DC);
  return context && context->Memory() ? GdiLookup<GdiBitmap>(context->Bitmap()) : nullptr;
}

int GetMapMode(HDC DC) {
  const auto *context = GdiLookup<DeviceContext>(DC);
  return context ? context->MapMode() : 0;
}

int SetMapMode(HDC DC, int Mode) {
  auto *context = GdiLookup<DeviceContext>(DC);
  if (!context)
    return 0;
  const int previous = context->MapMode();
  context->SetMapMode(Mode);
  return previous;
}

ScreenDC::ScreenDC() : FDC(GetDC(nullptr)) {
  if (!FDC)
    throw EOutOfResources();
}

ScreenDC::~ScreenDC() {
  ReleaseDC(nullptr, FDC);
}

MemoryDC::MemoryDC() : FDC(CreateCompatibleDC(HDC{})) {
  if (!FDC)
    throw EOutOfResources();
  FOriginal = StockBitmap();
}

MemoryDC::~MemoryDC() {
  // Reselecting the stock bitmap first unmarks whatever Select put in, so that bitmap can be
  // selected elsewhere after the context is deleted.
  SelectObject(FDC, FOriginal);
  DeleteDC(FDC);
}

void MemoryDC::Select(HBITMAP Bitmap) {
  // A null Bitmap restores the stock bitmap, and a refused selection throws.
  if (!SelectObject(FDC, Bitmap ? Bitmap : FOriginal))
    throw EOutOfResources();
}

} // namespace glyx
