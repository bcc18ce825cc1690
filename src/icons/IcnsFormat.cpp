// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/IcnsFormat.h"

#include <algorithm>

namespace glyx::Icns {

namespace {

// PackRuns codes a run as a repeat only from MinRepeat copies, so two equal bytes in a row stay
// inside a literal.
constexpr int MinRepeat = 3;   // a repeat byte 128 stands for 3 copies
constexpr int MaxRepeat = 130; // ... and 255 for 130
// A literal code below 128 carries code + 1 bytes, so one code holds 1 to 128 bytes.
constexpr int MaxLiteral = 128;

// ElementType searches this table in order and returns the first entry whose type matches. Masked
// is set only on Mono entries, whose reader then needs twice the image's bit area, with the mask
// following the image.
constexpr TElementType ElementTypes[] = {
    {FourCC("ICON"), TKind::Mono, 32, 32, false}, {FourCC("ICN#"), TKind::Mono, 32, 32, true},
    {FourCC("icm#"), TKind::Mono, 16, 12, true},  {FourCC("ics#"), TKind::Mono, 16, 16, true},
    {FourCC("ich#"), TKind::Mono, 48, 48, true},  {FourCC("icm4"), TKind::Indexed4, 16, 12},
    {FourCC("ics4"), TKind::Indexed4, 16, 16},    {FourCC("icl4"), TKind::Indexed4, 32, 32},
    {FourCC("ich4"), TKind::Indexed4, 48, 48},    {FourCC("icm8"), TKind::Indexed8, 16, 12},
    {FourCC("ics8"), TKind::Indexed8, 16, 16},    {FourCC("icl8"), TKind::Indexed8, 32, 32},
    {FourCC("ich8"), TKind::Indexed8, 48, 48},    {FourCC("is32"), TKind::Rgb, 16, 16},
    {FourCC("il32"), TKind::Rgb, 32, 32},         {FourCC("ih32"), TKind::Rgb, 48, 48},
    {FourCC("it32"), TKind::Rgb, 128, 128},       {FourCC("s8mk"), TKind::Mask8, 16, 16},
    {FourCC("l8mk"), TKind::Mask8, 32, 32},       {FourCC("h8mk"), TKind::Mask8, 48, 48},
    {FourCC("t8mk"), TKind::Mask8, 128, 128},     {FourCC("ic04"), TKind::Picture, 16, 16},
    {FourCC("ic05"), TKind::Picture, 32, 32},     {FourCC("icsb"), TKind::Picture, 18, 18},
    {FourCC("icsB"), TKind::Picture, 36, 36},     {FourCC("icp4"), TKind::Picture, 16, 16},
    {FourCC("icp5"), TKind::Picture, 32, 32},     {FourCC("icp6"), TKind::Picture, 64, 64},
    {FourCC("ic07"), TKind::Picture, 128, 128},   {FourCC("ic08"), TKind::Picture, 256, 256},
    {FourCC("ic09"), TKind::Picture, 512, 512},   {FourCC("ic10"), TKind::Picture, 1024, 1024},
    {FourCC("ic11"), TKind::Picture, 32, 32},     {FourCC("ic12"), TKind::Picture, 64, 64},
    {FourCC("ic13"), TKind::Picture, 256, 256},   {FourCC("ic14"), TKind::Picture, 512, 512},
};

// The counts fill exactly 256 slots: 216 cube colours less the black corner make 215, the three
// colour ramps add 30, the grey ramp 10, and black comes last.
std::array<std::uint32_t, 256> MakePalette8() {
  // A 6 x 6 x 6 cube from white down (without its black corner), ramps of red, green, blue and
  // grey in the ten steps the cube leaves out, and black.
  constexpr std::uint32_t cube[] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
  constexpr std::uint32_t ramp[] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
  std::array<std::uint32_t, 256> palette{};
  std::size_t i = 0;
  // The innermost loop varies blue, so index 0 is 0xFFFFFF and index 214 is 0x000033. The i < 215
  // test drops only the 216th colour, 0x000000.
  for (std::uint32_t r : cube)
    for (std::uint32_t g : cube)
      for (std::uint32_t b : cube)
        if (i < 215)
          palette[i++] = r << 16 | g << 8 | b;
  // Each ramp puts its levels in a single channel, so with shift 16 the first entry, at index 215,
  // is 0xEE0000.
  for (int shift : {16, 8, 0})
    for (std::uint32_t level : ramp)
      palette[i++] = level << shift;
  for (std::uint32_t level : ramp)
    palette[i++] = level << 16 | level << 8 | level;
  // Here i is 255, the black index ReadIndexed uses for 8-bit pixels outside their mask.
  palette[i] = 0x000000;
  return palette;
}

} // namespace

// Returns a copy of the table entry, or none for a type the table lacks.
std::optional<TElementType> ElementType(std::uint32_t Type) {
  const auto *found =
      std::find_if(std::begin(ElementTypes), std::end(ElementTypes),
                   [&](const TElementType &Element) { return Element.Type == Type; });
  if (found == std::end(ElementTypes))
    return std::nullopt;
  return *found;
}

const std::array<std::uint32_t, 16> &Palette4() {
  // Index 15 holds 0x000000, the black that ReadIndexed gives 4-bit pixels outside their mask.
  static constexpr std::array<std::uint32_t, 16> palette = {
      0xFFFFFF, 0xFCF305, 0xFF6402, 0xDD0806, 0xF20884, 0x4600A5, 0x0000D4, 0x02ABEA,
      0x1FB714, 0x006411, 0x562C05, 0x90713A, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
  return palette;
}

const std::array<std::uint32_t, 256> &Palette8() {
  // Built once, on the first call, and shared by every later call.
  static const std::array<std::uint32_t, 256> palette = MakePalette8();
  return palette;
}

// The loop stops as soon as Out is full, so data after that point is left alone. ReadPlanes uses
// the returned count to start the next channel there.
std::optional<std::size_t> UnpackRuns(std::span<const std::uint8_t> Data,
                                      std::span<std::uint8_t> Out) {
  std::size_t in = 0;
  std::size_t out = 0;
  while (out < Out.size()) {
    if (in >= Data.size())
      return std::nullopt;
    const int code = Data[in++];
    if (code < 0x80) {
      const std::size_t count = std::size_t(code) + 1;
      // Both limits are checked before copying: a literal longer than the remaining data, or
      // longer than the room left in Out, fails instead of reading or writing out of range.
      if (count > Data.size() - in || count > Out.size() - out)
        return std::nullopt;
      std::copy_n(Data.begin() + long(in), count, Out.begin() + long(out));
      in += count;
      out += count;
    } else {
      // For example, data {0x81, 0x07} gives 0x81 - 0x80 + 3 = 4 copies of 7 and consumes 2 bytes.
      const std::size_t count = std::size_t(code) - 0x80 + MinRepeat;
      if (in >= Data.size() || count > Out.size() - out)
        return std::nullopt;
      std::fill_n(Out.begin() + long(out), count, Data[in++]);
      out += count;
    }
  }
  return in;
}

void PackRuns(std::span<const std::uint8_t> Bytes, std::vector<std::uint8_t> &Out) {
  std::size_t i = 0;
  // Counts the equal bytes starting at At, capped at MaxRepeat, so a longer run is split into
  // several repeats.
  const auto repeatAt = [&](std::size_t At) {
    std::size_t count = 1;
    while (At + count < Bytes.size() && count < MaxRepeat && Bytes[At + count] == Bytes[At])
      ++count;
    return count;
  };
  while (i < Bytes.size()) {
    if (const std::size_t repeat = repeatAt(i); repeat >= MinRepeat) {
      Out.push_back(std::uint8_t(0x80 + repeat - MinRepeat));
      Out.push_back(Bytes[i]);
      i += repeat;
      continue;
    }
    // Literal bytes up to the next repeat worth coding.
    std::size_t count = 0;
    // The literal stops before any position where a repeat worth coding begins. It always takes at
    // least one byte, because repeatAt(i) was just found short. For example, 5 5 5 5 1 2 packs as
    // 0x81 0x05 0x01 0x01 0x02.
    while (i + count < Bytes.size() && count < MaxLiteral && repeatAt(i + count) < MinRepeat)
      ++count;
    Out.push_back(std::uint8_t(count - 1));
    Out.insert(Out.end(), Bytes.begin() + long(i), Bytes.begin() + long(i + count));
    i += count;
  }
}

} // namespace glyx::Icns
