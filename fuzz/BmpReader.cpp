// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target of the BMP reader: any bytes either load or raise glyx::Exception, never crash or
// read out of bounds. What loads is written and must read back to the same bytes, and no GDI
// object outlives the bitmaps.
#include "platform/gdi/GdiObjects.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  const std::size_t before = glyx::GdiLiveObjectCount();
  {
    glyx::TBitmap bitmap;
    try {
      bitmap.LoadFromBytes(std::span(Data, Size));
    } catch (const glyx::Exception &) {
    }
    const std::vector<std::uint8_t> saved = bitmap.SaveToBytes();
    if (!saved.empty()) {
      glyx::TBitmap again;
      again.LoadFromBytes(saved); // an exception here is a finding
      if (again.SaveToBytes() != saved)
        std::abort();
    }
  }
  if (glyx::GdiLiveObjectCount() != before)
    std::abort();
  return 0;
}
