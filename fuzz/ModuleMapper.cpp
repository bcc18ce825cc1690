// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Maps the input as a data-file module and reads everything in it: every type, name and
// resource, and a few strings of the string tables.
#include "platform/win/Module.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *Data, std::size_t Size) {
  using namespace glyx;
  const HMODULE module = LoadDataModule({Data, Size});
  if (!module)
    return 0;
  volatile std::uint8_t sink = 0;
  EnumResourceTypesW(module, [&](HMODULE, const ResourceId &Type) {
    EnumResourceNamesW(module, Type, [&](HMODULE, const ResourceId &, const ResourceId &Name) {
      const HRSRC found = FindResourceW(module, Name, Type);
      SizeofResource(module, found);
      for (std::uint8_t byte : LockResource(LoadResource(module, found)))
        sink = sink ^ byte;
      return true;
    });
    return true;
  });
  for (DWORD id : {0u, 1u, 17u, 255u, 0xFFFFu})
    LoadStringW(module, id);
  FreeLibrary(module);
  return 0;
}
