// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The data of one icon image as icon files and icon resources both store it: a PNG stream, or a
// bitmap made of a header, a colour table, the colour pixels and the AND mask.
#include "icons/KIcon.h"

#include <cstdint>
#include <span>

namespace glyx {

// Creates a DIB section for an image part. Raises EOutOfResources when the bitmap cannot be
// made and "Error while allocating icon data" when it has no pixel memory.
HBITMAP CreateImageBitmap(HDC DC, const BITMAPINFO &Info, std::uint8_t *&Bits);

// Reads the bitmap image at the start of Data into Image: Width, Height and Bpp from its own
// header, iXOR with the header as stored (biHeight halved), hXOR/pXOR and hAND/pAND with the
// pixels copied. Image.BytesInRes must equal header, colour table and both pixel blocks, or,
// for a 32-bit image, header and colour pixels alone (the mask then marks the pixels of alpha
// 0); Data must hold them: "Invalid icon format" otherwise.
void ReadBitmapImageData(std::span<const std::uint8_t> Data, HDC DC, TKIconImage &Image);
// The same check of Image.BytesInRes against the bitmap header alone (the image's first 40
// bytes), so that a reader can refuse an image before it reads the image.
void CheckBitmapImageSize(std::span<const std::uint8_t> Header, const TKIconImage &Image);

// Sets the mask bit of every pixel of Image, a 32-bit bitmap image, whose alpha is 0 and clears
// the others.
void SetMaskFromAlpha(TKIconImage &Image);

// Keeps the PNG stream of Image.BytesInRes bytes at the start of Data as Image's PNG, without
// decoding it. Its size and bit depth come from its header chunk; the directory's depth only
// stands when that gives none. "Invalid icon format" when Data is shorter than the byte count
// or its header chunk is unusable (see TStoredPng).
void ReadPngImageData(std::span<const std::uint8_t> Data, TKIconImage &Image);

// Image becomes a PNG image of Png (which other records may share): its size from the PNG's
// header chunk, and its depth too unless that gives none.
void SetPngImage(std::shared_ptr<TStoredPng> Png, TKIconImage &Image);

} // namespace glyx
