// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target of the icon reader: any bytes either load or raise glyx::Exception, never crash,
// never read out of bounds, and leave no GDI object behind once the container is gone. What
// loads is decoded and written, and must load again with the same number of images.
#include "icons/KIcon.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdlib>

namespace {

void LoadAndRoundTrip(const std::uint8_t *Data, std::size_t Size) {
  glyx::TKIcon icon;
  glyx::TMemoryStream stream(std::vector<std::uint8_t>(Data, Data + Size));
  try {
    icon.LoadFromStream(stream);
  } catch (const glyx::Exception &) {
    return;
  }
  // PNG images are kept as stored until their pixels are wanted: decode each as drawing would.
  for (int i = 0; i < icon.IconCount(); ++i) {
    try {
      icon.DecodeImage(i);
    } catch (const glyx::Exception &) {
    }
  }
  glyx::TMemoryStream saved;
  icon.SaveToStream(saved);
  if (saved.GetSize() == 0)
    return;
  saved.SetPosition(0);
  glyx::TKIcon again;
  again.LoadFromStream(saved); // an exception here is a finding
  if (again.IconCount() != icon.IconCount())
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  const std::size_t before = glyx::GdiLiveObjectCount();
  LoadAndRoundTrip(Data, Size);
  if (glyx::GdiLiveObjectCount() != before)
    std::abort();
  return 0;
}
