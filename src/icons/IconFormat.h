#pragma once
// Sizes and type words of the icon and cursor formats, shared by every reader and writer: the
// ICO/CUR file (header and 16-byte directory entries), the group resource of a module (header
// and 14-byte entries) and the cursor image resource (hot spot in front of the image).
#include "platform/gdi/Gdi.h"

#include <cstddef>
#include <cstdint>

namespace glyx::IconFormat {

constexpr std::size_t FileHeaderSize = 6;      // reserved, type, count
constexpr std::size_t DirectoryEntrySize = 16; // one image of an ICO/CUR file
constexpr std::size_t GroupHeaderSize = 6;     // reserved, type, count
constexpr std::size_t GroupEntrySize = 14;     // one image of a group resource
constexpr std::size_t HotSpotSize = 4;         // X and Y in front of a cursor image resource
constexpr std::size_t BitmapHeaderSize = BitmapInfoHeaderSize;
constexpr std::uint16_t TypeIcon = 1;
constexpr std::uint16_t TypeCursor = 2;

} // namespace glyx::IconFormat
