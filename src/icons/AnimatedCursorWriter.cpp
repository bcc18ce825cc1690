// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/AnimatedCursorWriter.h"

#include "platform/rtl/ByteWriter.h"

#include <cstring>
#include <stdexcept>

namespace glyx {

namespace {

constexpr std::uint32_t HeaderSize = 36;
constexpr std::uint32_t FlagIcon = 1; // frames are icon or cursor files

void Id(ByteWriter &Out, const char (&Text)[5]) {
  Out.Bytes({reinterpret_cast<const std::uint8_t *>(Text), 4});
}

// A chunk: its id, its size, its data and a pad byte to an even length.
void Chunk(ByteWriter &Out, const char (&Text)[5], const std::vector<std::uint8_t> &Data) {
  Id(Out, Text);
  Out.U32(static_cast<std::uint32_t>(Data.size()));
  Out.Bytes(Data);
  Out.Align(2);
}

} // namespace

std::vector<std::uint8_t> WriteAnimatedCursor(const std::vector<std::vector<std::uint8_t>> &Frames,
                                              const std::vector<std::uint32_t> &Rates) {
  if (Frames.empty() || Rates.size() != Frames.size())
    throw std::logic_error("an animated cursor needs one rate per frame");
  const auto count = static_cast<std::uint32_t>(Frames.size());
  ByteWriter header;
  header.U32(HeaderSize);
  header.U32(count); // frames
  header.U32(count); // steps
  header.Zeros(16);  // width, height, bit count, planes: the frames tell
  header.U32(Rates.front());
  header.U32(FlagIcon);
  ByteWriter rates;
  for (const std::uint32_t rate : Rates)
    rates.U32(rate);
  ByteWriter frames;
  Id(frames, "fram");
  for (const auto &frame : Frames)
    Chunk(frames, "icon", frame);

  ByteWriter body;
  Id(body, "ACON");
  Chunk(body, "anih", std::move(header).Take());
  Chunk(body, "rate", std::move(rates).Take());
  Chunk(body, "LIST", std::move(frames).Take());
  ByteWriter file;
  Id(file, "RIFF");
  file.U32(static_cast<std::uint32_t>(body.Size()));
  file.Bytes(body.Data());
  return std::move(file).Take();
}

} // namespace glyx
