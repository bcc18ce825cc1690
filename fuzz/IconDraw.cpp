// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target of icon drawing: whatever icon the reader accepts is drawn in every style, at its
// own size, centred and stretched, and turned into an icon handle, without a crash, an
// out-of-bounds access or a GDI object left behind.
#include "icons/KIcon.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/IconHandle.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdlib>

namespace {

void DrawEveryWay(const std::uint8_t *Data, std::size_t Size) {
  glyx::TKIcon icon;
  glyx::TMemoryStream stream(std::vector<std::uint8_t>(Data, Data + Size));
  try {
    icon.LoadFromStream(stream);
  } catch (const glyx::Exception &) {
    return;
  }
  glyx::TBitmap canvas;
  canvas.SetSize(24, 20);
  for (const auto style :
       {glyx::idsNormal, glyx::idsNoMask, glyx::idsMaskOnly, glyx::idsAlphaChannel}) {
    icon.SetIconDrawStyle(style);
    for (const bool stretch : {true, false}) {
      icon.SetStretchEnabled(stretch);
      canvas.Canvas().StretchDraw({-3, 2, 21, 19}, icon);
    }
  }
  icon.SetDisplayAll(true);
  canvas.Canvas().StretchDraw({0, 0, 24, 20}, icon);
  try {
    glyx::DestroyIcon(icon.CreateHandle());
  } catch (const glyx::Exception &) { // PNG images make no handles
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  const std::size_t before = glyx::GdiLiveObjectCount();
  DrawEveryWay(Data, Size);
  if (glyx::GdiLiveObjectCount() != before)
    std::abort();
  return 0;
}
