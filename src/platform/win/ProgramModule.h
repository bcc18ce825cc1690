// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's own resources (the icon-library template "ICL", ...) as a module: they are
// compiled into the binary as a resource-only image and read through the same look-up calls as
// any mapped module.
//
//   HRSRC found = FindResourceW(HInstance(), u"ICL", MAKEINTRESOURCEW(RT_RCDATA));
#include "platform/win/Module.h"

#include <cstdint>
#include <span>

namespace glyx {

// The program's module, mapped on first use for the life of the process.
HMODULE HInstance();

// The bytes of the image behind HInstance() (generated at build time).
std::span<const std::uint8_t> ProgramResourceImage();

// The bytes of the program's resource Name of type Type, valid for the life of the process;
// empty when there is no such resource.
std::span<const std::uint8_t> ProgramResource(const ResourceId &Name, const ResourceId &Type);

} // namespace glyx
