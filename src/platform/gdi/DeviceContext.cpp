#include "platform/gdi/DeviceContext.h"

#include "platform/rtl/Exceptions.h"

#include <atomic>
#include <stdexcept>

namespace glyx {

namespace {
std::atomic<int> DisplayBpp{32};
}

int DeviceContext::BitsPerPixel() const {
  return GetDisplayBpp();
}

void SetDisplayBpp(int Bpp) {
  switch (Bpp) {
  case 1:
  case 4:
  case 8:
  case 16:
  case 24:
  case 32:
    DisplayBpp = Bpp;
    return;
  default:
    throw std::invalid_argument("unsupported display depth " + std::to_string(Bpp));
  }
}

int GetDisplayBpp() {
  return DisplayBpp;
}

HDC GetDC(HWND Window) {
  if (Window != nullptr)
    return {};
  return HDC(GdiAddObject(std::make_unique<DeviceContext>(Window)));
}

int ReleaseDC(HWND Window, HDC DC) {
  const auto *context = GdiLookup<DeviceContext>(DC);
  if (!context || context->Window() != Window)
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

ScreenDC::ScreenDC() : FDC(GetDC(nullptr)) {
  if (!FDC)
    throw EOutOfResources();
}

ScreenDC::~ScreenDC() {
  ReleaseDC(nullptr, FDC);
}

} // namespace glyx
