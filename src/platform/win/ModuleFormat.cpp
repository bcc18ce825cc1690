// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win/ModuleFormat.h"

#include "platform/win/PeHeaders.h"

#include <array>
#include <cstring>
#include <optional>

namespace glyx {

namespace {

std::uint32_t LittleEndian(std::span<const std::uint8_t> Bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = Bytes.size(); i-- > 0;)
    value = value << 8 | Bytes[i];
  return value;
}

} // namespace

ModuleFormat FormatOfModule(const ReadAtFn &ReadAt) {
  std::array<std::uint8_t, 4> word{};
  const auto read = [&](std::uint64_t Offset, std::size_t Count) -> std::optional<std::uint32_t> {
    const auto into = std::span(word).first(Count);
    if (!ReadAt(Offset, into))
      return std::nullopt;
    return LittleEndian(into);
  };
  if (read(0, 2) != PeDosSignature)
    return ModuleFormat::None;
  const auto signatureAt = read(DosNewHeaderOffsetAt, 4);
  if (!signatureAt)
    return ModuleFormat::None;
  if (read(*signatureAt, 4) == PeSignature)
    return ModuleFormat::Pe;
  if (read(*signatureAt, 2) == NeSignature)
    return ModuleFormat::Ne;
  return ModuleFormat::None;
}

ModuleFormat FormatOfModule(std::span<const std::uint8_t> File) {
  return FormatOfModule([File](std::uint64_t Offset, std::span<std::uint8_t> Into) {
    if (Offset > File.size() || Into.size() > File.size() - Offset)
      return false;
    std::memcpy(Into.data(), File.data() + Offset, Into.size());
    return true;
  });
}

} // namespace glyx
