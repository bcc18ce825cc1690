// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// JPEG 2000 pictures (a JP2 file or a bare codestream) decoded by libopenjp2 into straight RGBA.
#include "platform/graphics/PngImage.h"

#include <cstdint>
#include <optional>
#include <span>

namespace glyx {

// Whether Data starts with the signature box of a JP2 file or the start of a codestream.
bool HasJpeg2000Signature(std::span<const std::uint8_t> Data);

struct TJpeg2000Size {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
};
// The picture's size from its header, nothing decoded; none when the header is unusable.
std::optional<TJpeg2000Size> ReadJpeg2000Size(std::span<const std::uint8_t> Data);

// Decodes Data: grey, grey with alpha, RGB or RGBA of any sample precision up to 16 bits,
// reduced to 8 bits. A header declaring a side above LargestSide is refused before anything is
// decoded. Errors: glyx::Exception "Invalid JPEG 2000 image" or "JPEG 2000 image is too large".
TPngImage DecodeJpeg2000(std::span<const std::uint8_t> Data, std::uint32_t LargestSide);

} // namespace glyx
