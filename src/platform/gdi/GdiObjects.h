// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The process-wide table of GDI objects. Every bitmap, device context and (later) icon lives here
// under a handle number until it is deleted; handle numbers are never reused, so a stale handle
// finds nothing instead of another object. Tests read GdiLiveObjectCount to prove that an
// operation leaves no object behind.
#include "platform/gdi/Gdi.h"

#include <cstddef>
#include <memory>

namespace glyx {

// Base of everything the table holds.
class GdiObject {
public:
  virtual ~GdiObject() = default;
};

// Adds an object and returns its handle number; 0 when the table is full (see SetGdiObjectLimit).
std::uint32_t GdiAddObject(std::unique_ptr<GdiObject> Object);
// Adds an object that lives for the process (a stock object): it is found like any other but is
// not counted as live and cannot be removed.
std::uint32_t GdiAddStockObject(std::unique_ptr<GdiObject> Object);
// The object under a handle number, or nullptr.
GdiObject *GdiFindObject(std::uint32_t Handle);
// Removes and destroys an object; false when there is none under that number.
bool GdiRemoveObject(std::uint32_t Handle);

// Looks a typed handle up: the object when it exists and is of type T, else nullptr.
template <class T, class Tag> T *GdiLookup(GdiHandle<Tag> Handle) {
  return dynamic_cast<T *>(GdiFindObject(Handle.Value()));
}

// Number of objects alive in the process.
std::size_t GdiLiveObjectCount();
// Largest number of live objects (the platform's per-process handle quota); 0 = no limit, the
// default. Tests set a small limit to make object creation fail.
void SetGdiObjectLimit(std::size_t Limit);
std::size_t GetGdiObjectLimit();

} // namespace glyx
