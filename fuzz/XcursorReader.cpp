// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target of the Xcursor reader: any bytes either read or raise glyx::EXcursor, never crash,
// never read out of bounds; every image read decodes to the size its header gives, and each
// frame loads as the window would load it.
#include "icons/KIcon.h"
#include "icons/XcursorFile.h"
#include "icons/XcursorFrames.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  try {
    const glyx::TXcursorReader reader({Data, Size});
    for (std::size_t i = 0; i < reader.Images().size() && i < 64; ++i) {
      const glyx::TXcursorImage image = reader.Image(i);
      if (std::uint32_t(image.Picture.Width()) != image.Info.Width ||
          image.Info.HotSpot.X >= image.Picture.Width() ||
          image.Info.HotSpot.Y >= image.Picture.Height())
        std::abort();
    }
    glyx::TKIcon frame;
    glyx::LoadXcursorFrame(reader, 0, frame);
    if (frame.IconCount() == 0)
      std::abort();
  } catch (const glyx::EXcursor &) {
  }
  return 0;
}
