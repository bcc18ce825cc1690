#pragma once
// The names the icon view gives the icons of a file: the module's strings, in the language the
// platform's string loader chooses, taken in order of identifier; an icon without one is
// named after the file.
#include "platform/win/Module.h"

#include <string>
#include <string_view>
#include <vector>

namespace glyx {

// Strings are cut to this many characters.
constexpr std::size_t MaxCaptionLength = 1023;
// Identifiers read when the icon count is unknown (0 or less).
constexpr int DefaultCaptionCount = 255;

// The non-empty strings with identifiers 0 to Count - 1, in that order.
std::vector<std::u16string> ModuleStrings(HMODULE Module, int Count);

// The caption of icon Index: entry Index of Strings when there is one, else Stem, "_" and Index.
std::u16string IconCaption(const std::vector<std::u16string> &Strings, std::u16string_view Stem,
                           int Index);

} // namespace glyx
