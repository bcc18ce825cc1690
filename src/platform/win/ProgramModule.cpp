// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win/ProgramModule.h"

namespace glyx {

// The function-local static maps the resource image once, on the first call; every later call
// returns that same handle.
HMODULE HInstance() {
  static const HMODULE module = LoadDataModule(ProgramResourceImage());
  return module;
}

std::span<const std::uint8_t> ProgramResource(const ResourceId &Name, const ResourceId &Type) {
  const HRSRC found = FindResourceW(HInstance(), Name, Type);
  // A missing resource gives an empty span rather than an error.
  if (!found)
    return {};
  return LockResource(LoadResource(HInstance(), found));
}

} // namespace glyx
