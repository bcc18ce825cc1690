// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/StoredPng.h"

#include "platform/rtl/Exceptions.h"

#include <utility>

namespace glyx {

namespace {

// The header chunk that follows the signature, with sides the decoder could ever accept.
TPngHeader ReadUsableHeader(std::span<const std::uint8_t> Png) {
  // Any TStoredPng built from a stream therefore has a Header() whose sides are from 1 to
  // MaxDimension.
  const auto header = ReadPngHeader(Png);
  const auto usable = [](std::uint32_t Side) {
    return Side >= 1 && Side <= TPngImage::MaxDimension;
  };
  if (!header || !usable(header->Width) || !usable(header->Height))
    throw Exception("Invalid icon format");
  return *header;
}

} // namespace

TStoredPng::TStoredPng(std::vector<std::uint8_t> Stream)
    : FHeader(ReadUsableHeader(Stream)), FStream(std::move(Stream)) {}

// FStream stays empty, so Stream() is empty until Encoded() encodes these pixels.
TStoredPng::TStoredPng(std::shared_ptr<TPngImage> Decoded)
    : FHeader{static_cast<std::uint32_t>(Decoded->Width()),
              static_cast<std::uint32_t>(Decoded->Height()), 32},
      FDecoded(std::move(Decoded)) {}

TStoredPng::TStoredPng(TPngHeader Header, std::function<TPngImage()> Decode)
    : FHeader(Header), FDecode(std::move(Decode)) {}

// FError is checked first, so a failed decode is never retried. FDecode is cleared before it runs,
// so it runs at most once, even when it throws. FDecoded is set only after a decode succeeds.
const std::shared_ptr<TPngImage> &TStoredPng::Decoded() const {
  if (FError)
    std::rethrow_exception(FError);
  if (!FDecoded) {
    try {
      auto png = std::make_shared<TPngImage>();
      if (FDecode)
        *png = std::exchange(FDecode, nullptr)();
      else
        png->LoadFromBytes(FStream, TPngImage::MaxIconSide);
      FDecoded = std::move(png);
    } catch (...) {
      FError = std::current_exception();
      throw;
    }
  }
  return FDecoded;
}

std::shared_ptr<TPngImage> TStoredPng::DecodedOrNone() const {
  try {
    return Decoded();
  } catch (const Exception &) {
    return nullptr;
  }
}

// For a stream-built image FStream is never empty, so it is returned as read. Pixels are encoded
// once and kept, and a decode error propagates.
std::span<const std::uint8_t> TStoredPng::Encoded() const {
  if (FStream.empty())
    FStream = Decoded()->SaveToBytes();
  return FStream;
}

} // namespace glyx
