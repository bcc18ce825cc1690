// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Maps the input as a data-file module and loads every icon group by position, as icons and as
// cursors, and every cursor group by name: damaged groups and images must raise the documented
// errors and nothing else.
#include "icons/KIcon.h"
#include "platform/rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  using namespace glyx;
  const HMODULE module = LoadDataModule({Data, Size});
  if (!module)
    return 0;
  const int groups = CountResources(module);
  std::vector<ResourceId> cursorGroups;
  EnumResourceNamesW(module, RT_GROUP_CURSOR,
                     [&](HMODULE, const ResourceId &, const ResourceId &Name) {
                       cursorGroups.push_back(Name);
                       return cursorGroups.size() < 64;
                     });
  for (bool cursor : {false, true}) {
    TKIcon icon;
    icon.SetCursor(cursor);
    for (int index = -1; index <= std::min(groups, 64); ++index) {
      try {
        icon.LoadFromResourceByIndex(module, index);
      } catch (const Exception &) {
      }
    }
    if (cursor)
      for (const ResourceId &name : cursorGroups) {
        try {
          icon.LoadFromResource(module, name.ToString());
        } catch (const Exception &) {
        }
      }
  }
  FreeLibrary(module);
  return 0;
}
