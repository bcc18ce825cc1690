// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/graphics/BitFields.h"

#include "platform/gdi/DibSection.h"

#include <bit>

namespace glyx {

namespace {

constexpr std::uint32_t InfoHeaderSize = 40, MasksInHeaderSize = 52, AlphaInHeaderSize = 56;

// One channel: its mask's bits shifted down and scaled to 0..255.
class Channel {
public:
  explicit Channel(std::uint32_t Mask)
      : FMask(Mask), FShift(Mask ? std::countr_zero(Mask) : 0), FLargest(Mask >> FShift) {}
  std::uint8_t operator()(std::uint32_t Raw, std::uint8_t Missing = 0) const {
    if (FMask == 0)
      return Missing;
    const std::uint64_t value = (Raw & FMask) >> FShift;
    return static_cast<std::uint8_t>((value * 255 + FLargest / 2) / FLargest);
  }

private:
  std::uint32_t FMask;
  int FShift;
  std::uint64_t FLargest;
};

} // namespace

std::optional<TBitFields> ReadBitFields(ByteReader Header, const BITMAPINFOHEADER &Info) {
  if (Info.biCompression != BI_BITFIELDS && Info.biCompression != BI_ALPHABITFIELDS)
    return std::nullopt;
  // Inside a larger header the masks follow the 40 bytes of the info header; behind a 40-byte
  // header they follow it too, so both are read from the same place.
  Header.Seek(InfoHeaderSize);
  TBitFields fields;
  fields.Red = Header.U32();
  fields.Green = Header.U32();
  fields.Blue = Header.U32();
  if (Info.biSize >= AlphaInHeaderSize ||
      (Info.biSize < MasksInHeaderSize && Info.biCompression == BI_ALPHABITFIELDS))
    fields.Alpha = Header.U32();
  return fields;
}

bool Usable(const TBitFields &Fields, int BitCount) {
  return (BitCount == 16 || BitCount == 32) && Fields.Red && Fields.Green && Fields.Blue;
}

void BitFieldsToBgra(const TBitFields &Fields, int BitCount, std::span<const std::uint8_t> Source,
                     int Width, int Rows, std::uint8_t *Target) {
  const Channel red(Fields.Red), green(Fields.Green), blue(Fields.Blue), alpha(Fields.Alpha);
  const auto sourceRow = static_cast<std::size_t>(DibRowBytes(Width, BitCount));
  const int bytes = BitCount / 8;
  for (int y = 0; y < Rows; ++y) {
    const std::uint8_t *in = Source.data() + sourceRow * static_cast<std::size_t>(y);
    for (int x = 0; x < Width; ++x, in += bytes, Target += 4) {
      std::uint32_t raw = 0;
      for (int k = bytes - 1; k >= 0; --k)
        raw = raw << 8 | in[k];
      Target[0] = blue(raw);
      Target[1] = green(raw);
      Target[2] = red(raw);
      Target[3] = alpha(raw, 255);
    }
  }
}

} // namespace glyx
