// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The base of every bitmap in the object table: DIB sections and device bitmaps. The raster
// reads and writes any of them through its pixel layout.
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/PixelFormats.h"

namespace glyx {

class GdiBitmap : public GdiObject {
public:
  virtual PixelLayout Pixels() const = 0;

  // The memory device context that has the bitmap selected (0 when none). A bitmap is selected
  // into at most one context and cannot be deleted while it is.
  HDC SelectedInto() const { return FSelectedInto; }
  void SetSelectedInto(HDC DC) { FSelectedInto = DC; }

private:
  HDC FSelectedInto;
};

} // namespace glyx
