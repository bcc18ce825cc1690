// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/StoredPng.h"

#include "platform/rtl/ByteReader.h"
#include "platform/rtl/Exceptions.h"

namespace glyx {

namespace {

[[noreturn]] void InvalidIconFormat() {
  throw Exception("Invalid icon format");
}

std::uint32_t BigEndian32(ByteReader &Reader) {
  std::uint32_t value = 0;
  for (const std::uint8_t byte : Reader.Bytes(4))
    value = value << 8 | byte;
  return value;
}

// Bits per pixel: sample depth times the samples of the colour type; 0 for an unknown type.
int BitsPerPixel(int Depth, int ColorType) {
  switch (ColorType) {
  case 0: // grey
  case 3: // palette
    return Depth;
  case 2: // RGB
    return 3 * Depth;
  case 4: // grey and alpha
    return 2 * Depth;
  case 6: // RGBA
    return 4 * Depth;
  default:
    return 0;
  }
}

// The header chunk that follows the signature.
TPngHeader ReadPngHeader(std::span<const std::uint8_t> Png) {
  constexpr std::size_t signatureSize = 8, headerDataSize = 13;
  ByteReader reader(Png, InvalidIconFormat);
  reader.Skip(signatureSize);
  if (BigEndian32(reader) != headerDataSize)
    InvalidIconFormat();
  const auto type = reader.Bytes(4);
  if (std::string_view(reinterpret_cast<const char *>(type.data()), type.size()) != "IHDR")
    InvalidIconFormat();
  TPngHeader header;
  header.Width = BigEndian32(reader);
  header.Height = BigEndian32(reader);
  const int depth = reader.U8();
  header.Bpp = BitsPerPixel(depth, reader.U8());
  const auto usable = [](std::uint32_t Side) {
    return Side >= 1 && Side <= TPngImage::MaxDimension;
  };
  if (!usable(header.Width) || !usable(header.Height))
    InvalidIconFormat();
  return header;
}

} // namespace

TStoredPng::TStoredPng(std::vector<std::uint8_t> Stream)
    : FHeader(ReadPngHeader(Stream)), FStream(std::move(Stream)) {}

TStoredPng::TStoredPng(std::shared_ptr<TPngImage> Decoded)
    : FHeader{static_cast<std::uint32_t>(Decoded->Width()),
              static_cast<std::uint32_t>(Decoded->Height()), 32},
      FDecoded(std::move(Decoded)) {}

const std::shared_ptr<TPngImage> &TStoredPng::Decoded() const {
  if (FError)
    std::rethrow_exception(FError);
  if (!FDecoded) {
    try {
      auto png = std::make_shared<TPngImage>();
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

std::span<const std::uint8_t> TStoredPng::Encoded() const {
  if (FStream.empty())
    FStream = FDecoded->SaveToBytes();
  return FStream;
}

} // namespace glyx
