// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win/ModuleFormat.h"

#include "platform/rtl/ByteReader.h"
#include "platform/win/PeHeaders.h"

#include <array>
#include <cstring>
#include <optional>

namespace glyx {

ModuleFormat FormatOfModule(const ReadAtFn &ReadAt) {
  // The little-endian number of Count bytes (2 or 4) at Offset; none beyond the file's end.
  const auto read = [&](std::uint64_t Offset, std::size_t Count) -> std::optional<std::uint32_t> {
    // Zero-filled so that a two-byte read still gives its 16-bit value when the four bytes are
    // read as one 32-bit number.
    std::array<std::uint8_t, 4> word{}; // the bytes not read stay 0
    if (!ReadAt(Offset, std::span(word).first(Count)))
      return std::nullopt;
    // The array always holds four bytes, so the reader's handler cannot run.
    return ByteReader(word, [] { throw std::logic_error("a word has four bytes"); }).U32();
  };
  // A file shorter than two bytes gives nullopt, which never equals the signature, so it is no
  // module.
  if (read(0, 2) != PeDosSignature)
    return ModuleFormat::None;
  const auto signatureAt = read(DosNewHeaderOffsetAt, 4);
  if (!signatureAt)
    return ModuleFormat::None;
  // The four-byte PE test comes first; a file that ends less than four bytes after the pointer can
  // still pass the two-byte NE test.
  if (read(*signatureAt, 4) == PeSignature)
    return ModuleFormat::Pe;
  if (read(*signatureAt, 2) == NeSignature)
    return ModuleFormat::Ne;
  return ModuleFormat::None;
}

ModuleFormat FormatOfModule(std::span<const std::uint8_t> File) {
  return FormatOfModule([File](std::uint64_t Offset, std::span<std::uint8_t> Into) {
    // Offset is checked first so that the subtraction cannot wrap.
    if (Offset > File.size() || Into.size() > File.size() - Offset)
      return false;
    std::memcpy(Into.data(), File.data() + Offset, Into.size());
    return true;
  });
}

} // namespace glyx
