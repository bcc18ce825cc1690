// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target of the Apple icon file reader: any bytes either load or raise glyx::Exception,
// never crash, never read or write out of bounds, and leave no GDI object behind. What loads is
// decoded, written as an Apple icon file when it holds an image of a size the format has, and
// that file must load again.
#include "icons/IcnsFile.h"
#include "icons/IcnsWriter.h"
#include "icons/KIcon.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/rtl/Exceptions.h"

#include <cstdlib>

namespace {

void LoadAndRoundTrip(const std::uint8_t *Data, std::size_t Size) {
  glyx::TKIcon icon;
  try {
    glyx::CountIcnsImages({Data, Size});
    glyx::LoadIcns(icon, {Data, Size});
    for (int i = 0; i < icon.IconCount(); ++i)
      icon.DecodeImage(i);
  } catch (const glyx::Exception &) {
    return;
  }
  std::vector<std::uint8_t> written;
  try {
    written = glyx::IcnsFileContents(icon, true).Data;
  } catch (const glyx::Exception &) {
    return; // no image of a size the format holds
  }
  glyx::TKIcon again;
  glyx::LoadIcns(again, written); // an exception here is a finding
  if (again.IconCount() == 0)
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
