#pragma once
// Device contexts and the display they describe. The display depth is a process setting
// (32 bits by default); tests set 16 or 8 to see how the program behaves on such displays.
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

namespace glyx {

// A device context in the object table. The screen context reports the display's depth.
class DeviceContext : public GdiObject {
public:
  explicit DeviceContext(HWND Window) : FWindow(Window) {}
  HWND Window() const { return FWindow; }
  int BitsPerPixel() const;
  int Planes() const { return 1; }

private:
  HWND FWindow;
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

} // namespace glyx
