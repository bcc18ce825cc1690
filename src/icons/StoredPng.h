// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TStoredPng: a PNG image of an icon as the file stored it. The stream is kept as read and
// decoded only when its pixels are first needed, at most once: the pixels, or the decoder's
// error, are kept for every later use. A written icon gets the stream back unchanged, so the
// file's own chunks survive and nothing is encoded again. An image made from pixels, or from a
// picture stored in another format (a JPEG 2000 element of an Apple icon file), has no stream
// until the container encodes it for writing.
#include "platform/graphics/PngImage.h"
#include "platform/graphics/PngStream.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace glyx {

class TStoredPng {
public:
  // A stored stream. Its header chunk must follow the signature and declare sides from 1 to
  // TPngImage::MaxDimension (the most the decoder ever accepts): "Invalid icon format" else.
  explicit TStoredPng(std::vector<std::uint8_t> Stream);
  // Pixels without a stream yet.
  explicit TStoredPng(std::shared_ptr<TPngImage> Decoded);
  // Pixels of the size Header gives that Decode makes when they are first needed; its error is
  // kept as a decoder's is.
  TStoredPng(TPngHeader Header, std::function<TPngImage()> Decode);

  const TPngHeader &Header() const { return FHeader; }

  // The stream to write: as stored, or as last encoded; empty for pixels not encoded yet.
  std::span<const std::uint8_t> Stream() const { return FStream; }
  // The pixels. The first call decodes the stream, refusing a side beyond
  // TPngImage::MaxIconSide before anything is allocated; a failed decode raises its error
  // again on every later call.
  const std::shared_ptr<TPngImage> &Decoded() const;
  // The same, or none when the stream cannot be decoded.
  std::shared_ptr<TPngImage> DecodedOrNone() const;
  // The stream to write, encoding the pixels the first time when there is none.
  std::span<const std::uint8_t> Encoded() const;

private:
  TPngHeader FHeader;
  mutable std::vector<std::uint8_t> FStream;
  mutable std::function<TPngImage()> FDecode; // until it has run
  mutable std::shared_ptr<TPngImage> FDecoded;
  mutable std::exception_ptr FError;
};

} // namespace glyx
