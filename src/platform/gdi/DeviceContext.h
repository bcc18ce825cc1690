// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Device contexts and the display they describe. The display depth is a process setting
// (32 bits by default); tests set 16 or 8 to see how the program behaves on such displays.
//
// The screen context (GetDC(0)) describes the display but has no pixels of its own. Memory
// contexts (CreateCompatibleDC) draw into the bitmap selected into them; a new one holds the
// stock 1 x 1 monochrome bitmap, which SelectObject hands back so that the caller can restore
// it before deleting its own bitmap.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

namespace glyx {

class GdiBitmap;

// A device context in the object table. Every context reports the display's depth.
class DeviceContext : public GdiObject {
public:
  explicit DeviceContext(HWND Window, bool Memory = false) : FWindow(Window), FMemory(Memory) {}
  HWND Window() const { return FWindow; }
  bool Memory() const { return FMemory; }
  int BitsPerPixel() const;
  int Planes() const { return 1; }

  // The selected bitmap of a memory context; 0 for the screen.
  HBITMAP Bitmap() const { return FBitmap; }
  void SetBitmap(HBITMAP Bitmap) { FBitmap = Bitmap; }
  int MapMode() const { return FMapMode; }
  void SetMapMode(int Mode) { FMapMode = Mode; }

private:
  HWND FWindow;
  bool FMemory;
  HBITMAP FBitmap;
  int FMapMode = MM_TEXT;
};

// Sets the depth of the display: 1, 4, 8, 16, 24 or 32 bits per pixel; other values raise
// std::invalid_argument.
void SetDisplayBpp(int Bpp);
int GetDisplayBpp();

// The device context of a window; only the screen (Window 0) exists. Returns 0 on failure.
HDC GetDC(HWND Window);
// Releases a context from GetDC: 1 when released, 0 when it was not such a context.
int ReleaseDC(HWND Window, HDC DC);
// BITSPIXEL or PLANES of a device context; 0 for another index or an invalid context.
int GetDeviceCaps(HDC DC, int Index);

// A memory context compatible with DC (0 or any context: all are compatible with the display).
// Returns 0 when DC is not a context or the object table is full.
HDC CreateCompatibleDC(HDC DC);
// Deletes a memory context; the bitmap selected into it stays alive, no longer selected.
bool DeleteDC(HDC DC);
// Selects a bitmap into a memory context and returns the one selected before; 0 when DC is not
// a memory context, Bitmap is not a bitmap, or Bitmap is selected into another context.
HBITMAP SelectObject(HDC DC, HBITMAP Bitmap);
// The stock monochrome bitmap: lives for the process and is not counted as a live object.
HBITMAP StockBitmap();
// The pixels a memory context draws into, or nullptr (screen context, invalid handle).
GdiBitmap *SelectedBitmap(HDC DC);

// The mapping mode of a context (MM_TEXT when new); SetMapMode returns the previous mode, 0 for
// an invalid context.
int GetMapMode(HDC DC);
int SetMapMode(HDC DC, int Mode);

// The screen device context for the life of a scope; raises EOutOfResources when it cannot be
// taken.
class ScreenDC {
public:
  ScreenDC();
  ~ScreenDC();
  ScreenDC(const ScreenDC &) = delete;
  ScreenDC &operator=(const ScreenDC &) = delete;
  HDC Handle() const { return FDC; }

private:
  HDC FDC;
};

// A memory context compatible with the screen for the life of a scope; the bitmap selected on
// entry is put back before the context is deleted. Raises EOutOfResources when it cannot be made.
class MemoryDC {
public:
  MemoryDC();
  ~MemoryDC();
  MemoryDC(const MemoryDC &) = delete;
  MemoryDC &operator=(const MemoryDC &) = delete;
  HDC Handle() const { return FDC; }
  // Selects Bitmap (0 puts the original back); raises EOutOfResources when it cannot.
  void Select(HBITMAP Bitmap);

private:
  HDC FDC;
  HBITMAP FOriginal;
};

} // namespace glyx
