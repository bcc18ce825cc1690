#pragma once
// The data of one icon image as icon files and icon resources both store it: a PNG stream, or a
// bitmap made of a header, a colour table, the colour pixels and the AND mask.
#include "icons/KIcon.h"

#include <cstdint>
#include <span>

namespace glyx {

// True when Data starts with all 8 bytes of the PNG or the MNG signature.
bool HasPngSignature(std::span<const std::uint8_t> Data);

// Creates a DIB section for an image part. Raises EOutOfResources when the bitmap cannot be
// made and "Error while allocating icon data" when it has no pixel memory.
HBITMAP CreateImageBitmap(HDC DC, const BITMAPINFO &Info, std::uint8_t *&Bits);

// Reads the bitmap image at the start of Data into Image: Width, Height and Bpp from its own
// header, iXOR with the header as stored (biHeight halved), hXOR/pXOR and hAND/pAND with the
// pixels copied. Image.BytesInRes must equal header, colour table and both pixel blocks, or,
// for a 32-bit image, header and colour pixels alone (the mask then marks the pixels of alpha
// 0); Data must hold them: "Invalid icon format" otherwise. On failure the handles created so
// far stay in Image for the caller to release.
void ReadBitmapImageData(std::span<const std::uint8_t> Data, HDC DC, TKIconData &Image);

// Reads the PNG image of Image.BytesInRes bytes at the start of Data into Image. Its size and
// bit depth come from the PNG itself; the directory's values only stand when the PNG header
// gives no depth. "Invalid icon format" when Data is shorter than the byte count.
void ReadPngImageData(std::span<const std::uint8_t> Data, TKIconData &Image);

} // namespace glyx
