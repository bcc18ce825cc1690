// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the input as a 16-bit NE module the way the icon readers do: counts its icon groups in
// the resource table, maps it, names its icons and loads every icon group by position, as icons
// and as cursors (the module mapper's own target walks every resource). Inputs that are no NE
// module are left to the other targets.
#include "icons/IconCaptions.h"
#include "icons/KIcon.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/ModuleFormat.h"
#include "platform/win/NeResourceTable.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  using namespace glyx;
  const std::span<const std::uint8_t> input(Data, Size);
  if (FormatOfModule(input) != ModuleFormat::Ne)
    return 0;
  try {
    NeResourceTable(input).CountNames(RT_GROUP_ICON);
  } catch (const EBadModule &) {
  }

  const HMODULE module = LoadDataModule(input);
  if (!module)
    return 0;
  ModuleIconCaptions(module, "fuzz.icl");
  const int groups = CountResources(module);
  for (bool cursor : {false, true}) {
    TKIcon icon;
    icon.SetCursor(cursor);
    for (int index = 0; index < std::min(groups, 64); ++index) {
      try {
        icon.LoadFromResourceByIndex(module, index);
      } catch (const Exception &) {
      }
    }
  }
  FreeLibrary(module);
  return 0;
}
