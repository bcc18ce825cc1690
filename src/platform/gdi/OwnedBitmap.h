// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Owners of GDI objects: the bitmap or icon is deleted when its owner goes, whatever happened in
// between. An owner can be moved (into a record, out of a function); it cannot be copied.
#include "platform/gdi/DibSection.h"
#include "platform/gdi/IconHandle.h"

#include <utility>

namespace glyx {

template <class Handle, bool (*Delete)(Handle)> class OwnedGdiHandle {
public:
  OwnedGdiHandle() = default;
  explicit OwnedGdiHandle(Handle Value) : FHandle(Value) {}
  ~OwnedGdiHandle() { Reset(); }
  OwnedGdiHandle(OwnedGdiHandle &&Other) noexcept : FHandle(Other.Release()) {}
  OwnedGdiHandle &operator=(OwnedGdiHandle &&Other) noexcept {
    if (this != &Other) {
      Reset();
      FHandle = Other.Release();
    }
    return *this;
  }

  Handle Get() const { return FHandle; }
  // Gives the handle up without deleting it.
  Handle Release() { return std::exchange(FHandle, Handle{}); }
  // Deletes the object now; the owner is empty afterwards.
  void Reset() {
    if (FHandle)
      Delete(Release());
  }

private:
  Handle FHandle{};
};

inline bool DeleteBitmap(HBITMAP Bitmap) {
  return DeleteObject(Bitmap);
}

using OwnedBitmap = OwnedGdiHandle<HBITMAP, DeleteBitmap>;
using OwnedIcon = OwnedGdiHandle<HICON, DestroyIcon>;

} // namespace glyx
