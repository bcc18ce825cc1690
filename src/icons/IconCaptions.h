// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The names the program gives the icons of a file, the same in the icon view and in
// `glyx icons`: an icon library keeps the captions of its string table (string p, in the language
// the platform's string loader chooses, names the icon at position p); any other
// module, 16-bit ones (and their classic libraries) included, names an icon by its group's
// resource name when the group has a name ("IDI_SHELL_OPTIONS"); every other icon is named after
// the file, "<stem>_<index>".
// Accelerator ampersands never show.
#include "platform/win/Module.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace glyx {

// Strings are cut to this many characters.
constexpr std::size_t MaxCaptionLength = 1023;
// Identifiers read when the icon count is unknown (0 or less).
constexpr int DefaultCaptionCount = 255;

// The strings with identifiers 0 to Count - 1 as the platform's string loader reads them, empty
// where the module has none; without the empty ones at the end.
std::vector<std::u16string> ModuleStrings(HMODULE Module, int Count);

// Whether the module holds icon groups and nothing but icons, string tables and version
// information, as the icon libraries the program writes do.
bool HoldsOnlyLibraryResources(HMODULE Module);

// The captions of the module File's icons, one per icon group in directory order.
std::vector<std::u16string> ModuleIconCaptions(HMODULE Module, const std::filesystem::path &File);

// The caption of icon Index among Captions, or Stem, "_" and Index when there is none.
std::u16string IconCaption(const std::vector<std::u16string> &Captions, std::u16string_view Stem,
                           int Index);

// "&Open" -> "Open", "Fish && Chips" -> "Fish & Chips".
std::u16string WithoutAccelerators(std::u16string_view Text);

} // namespace glyx
