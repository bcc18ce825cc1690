#pragma once
// Scope owners of GDI objects: the bitmap or icon is deleted when the owner goes, whatever
// happened in between.
#include "platform/gdi/DibSection.h"
#include "platform/gdi/IconHandle.h"

#include <utility>

namespace glyx {

template <class Handle, bool (*Delete)(Handle)> class OwnedGdiHandle {
public:
  OwnedGdiHandle() = default;
  explicit OwnedGdiHandle(Handle Value) : FHandle(Value) {}
  ~OwnedGdiHandle() {
    if (FHandle)
      Delete(FHandle);
  }
  OwnedGdiHandle(const OwnedGdiHandle &) = delete;
  OwnedGdiHandle &operator=(const OwnedGdiHandle &) = delete;

  Handle Get() const { return FHandle; }
  // Gives the handle up without deleting it.
  Handle Release() { return std::exchange(FHandle, Handle{}); }

private:
  Handle FHandle;
};

inline bool DeleteBitmap(HBITMAP Bitmap) {
  return DeleteObject(Bitmap);
}

using OwnedBitmap = OwnedGdiHandle<HBITMAP, DeleteBitmap>;
using OwnedIcon = OwnedGdiHandle<HICON, DestroyIcon>;

} // namespace glyx
