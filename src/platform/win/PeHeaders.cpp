// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win/PeHeaders.h"

#include "platform/rtl/ByteReader.h"
#include "platform/win/ModuleFormat.h"

#include <algorithm>

namespace glyx {

namespace {

constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::size_t kPeOffsetAt = 0x3C;
constexpr std::size_t kFileHeaderSize = 20;
// The fixed part of the optional header, up to its data directories.
constexpr std::size_t kFixedOptionalSize32 = 96;
constexpr std::size_t kFixedOptionalSize64 = 112;

[[noreturn]] void Truncated() {
  throw EBadModule("Image data lies beyond the end of the file");
}

} // namespace

std::uint64_t PeHeaders::HeadersExtent(std::span<const std::uint8_t> Start) {
  constexpr std::size_t dosHeaderSize = 64;
  // Ask for the DOS header first; nothing below can be read without it.
  if (Start.size() < dosHeaderSize)
    return dosHeaderSize;
  ByteReader r(Start, Truncated);
  if (r.U16() != PeDosSignature)
    return Start.size(); // no module: nothing more to read
  r.Seek(kPeOffsetAt);
  // Widened so that a large pointer cannot wrap; 4 skips the PE signature. Example: pointer 0x80
  // puts the file header at 0x84 and its end at 0x98.
  const std::uint64_t fileHeaderAt = std::uint64_t{r.U32()} + 4;
  const std::uint64_t fileHeaderEnd = fileHeaderAt + kFileHeaderSize;
  if (Start.size() < fileHeaderEnd)
    return fileHeaderEnd;
  r.Seek(static_cast<std::size_t>(fileHeaderAt - 4));
  if (r.U32() != PeSignature)
    return Start.size(); // no PE module (perhaps a 16-bit one): its headers are not ours to read
  r.Seek(static_cast<std::size_t>(fileHeaderAt + 2));
  const std::uint16_t sectionCount = r.U16();
  r.Seek(static_cast<std::size_t>(fileHeaderAt + 16));
  const std::uint16_t optionalSize = r.U16();
  // Example: end 0x98, a 0xE0-byte optional header and 4 sections of 40 bytes give 0x98 + 0xE0 +
  // 160 = 0x218.
  return fileHeaderEnd + optionalSize + PeSectionHeaderSize * sectionCount;
}

std::vector<std::uint8_t> PeHeaders::ReadHead(std::uint64_t FileSize, const ReadStart &Read) {
  std::vector<std::uint8_t> head;
  for (;;) {
    // Each pass reads head again from the file's start at the size the last answer asked for; a PE
    // file needs at most three reads: the DOS header, the file header, then the rest.
    const std::uint64_t extent = HeadersExtent(head);
    if (extent <= head.size() || head.size() == FileSize)
      return head;
    head.resize(static_cast<std::size_t>(std::min(extent, FileSize)));
    Read(head);
  }
}

PeHeaders::PeHeaders(std::span<const std::uint8_t> File) : FFile(File) {
  ByteReader r(File, Truncated);
  // A file under two bytes is reported as a bad DOS signature rather than as truncated.
  if (File.size() < 2 || r.U16() != PeDosSignature)
    throw EBadModule("Invalid DOS signature");
  r.Seek(kPeOffsetAt);
  const std::uint32_t peAt = r.U32();
  // Its own handler makes a pointer beyond the file count as a bad signature too.
  ByteReader signature(File, [] { throw EBadModule("Invalid COFF signature"); });
  signature.Seek(peAt);
  if (signature.U32() != PeSignature) {
    if (FormatOfModule(File) == ModuleFormat::Ne)
      throw EBadModule("Invalid COFF signature: a 16-bit NE module, not a PE image");
    throw EBadModule("Invalid COFF signature");
  }

  r.Seek(peAt + std::size_t{4});
  FFileHeaderAt = r.Offset();
  FMachine = r.U16();
  FSectionCount = r.U16();
  r.Skip(12);
  FOptionalHeaderSize = r.U16();
  r.Skip(2);

  // The optional header's magic and size decide whether this is an image at all; only then
  // must the file hold the whole header.
  FOptionalHeaderAt = r.Offset();
  const auto invalidImage = [] { throw EBadModule("Invalid Windows Image"); };
  if (FOptionalHeaderSize < 2)
    invalidImage();
  // Read with the invalid-image handler, so a file that ends before the magic is not an image
  // rather than truncated.
  const std::uint16_t magic = ByteReader(File, invalidImage, FOptionalHeaderAt).U16();
  if (magic != PeMagic32 && magic != PeMagic64)
    invalidImage();
  FIs64 = magic == PeMagic64;
  if (FOptionalHeaderSize < (FIs64 ? kFixedOptionalSize64 : kFixedOptionalSize32))
    invalidImage();
  // Only now must the file hold the whole optional header; otherwise Truncated raises.
  ByteReader optional = r.Sub(FOptionalHeaderAt, FOptionalHeaderSize);
  optional.Seek(60);
  const std::uint32_t headersSize = optional.U32();
  optional.Seek(FIs64 ? 108 : 92);
  const std::uint32_t directoryCount = optional.U32();
  const std::size_t resourceEntryAt = (FIs64 ? 112 : 96) + 8 * kResourceDirectoryIndex;
  // A header too short for the resource entry, or a directory count of 2 or less, leaves
  // ResourceRva 0, meaning no resources.
  if (directoryCount > kResourceDirectoryIndex && resourceEntryAt + 8 <= FOptionalHeaderSize) {
    optional.Seek(resourceEntryAt);
    FResourceRva = optional.U32();
  }

  // The headers map to themselves; then the sections, each cut to the bytes the file holds.
  const auto storedPart = [&](std::uint64_t Offset, std::uint64_t Size) {
    // Example: raw offset 0x400 and size 0x1000 in a 0x1200-byte file keep 0xE00 bytes; an offset
    // at or past the file's end keeps none.
    return static_cast<std::uint32_t>(
        Offset >= File.size() ? 0 : std::min<std::uint64_t>(Size, File.size() - Offset));
  };
  // Fails with Truncated unless the file holds the whole section table.
  ByteReader table = r.Sub(SectionTableAt(), PeSectionHeaderSize * FSectionCount);
  FSections.reserve(FSectionCount + 1u);
  for (std::uint16_t i = 0; i < FSectionCount; ++i) {
    table.Seek(PeSectionHeaderSize * i + 12);
    const std::uint32_t virtualAddress = table.U32();
    const std::uint32_t rawSize = table.U32();
    const std::uint32_t rawOffset = table.U32();
    FSections.push_back({virtualAddress, storedPart(rawOffset, rawSize), rawOffset});
  }
  // The headers come last, so a section that overlaps them is found first by MapRva and
  // ViewFromRva.
  FSections.push_back({0, storedPart(0, headersSize), 0});
}

std::optional<std::span<const std::uint8_t>> PeHeaders::MapRva(std::uint32_t Rva,
                                                               std::uint32_t Size) const {
  for (const Section &s : FSections) {
    const std::uint64_t end = std::uint64_t(s.VirtualAddress) + s.StoredSize;
    // The whole range must lie in one section's stored bytes: a range across two sections fails,
    // and an empty section never matches.
    if (s.StoredSize > 0 && Rva >= s.VirtualAddress && std::uint64_t(Rva) + Size <= end)
      return FFile.subspan(s.FileOffset + (Rva - s.VirtualAddress), Size);
  }
  return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> PeHeaders::ViewFromRva(std::uint32_t Rva) const {
  for (const Section &s : FSections) {
    const std::uint64_t end = std::uint64_t(s.VirtualAddress) + s.StoredSize;
    // StoredSize 0 makes end equal the address, so empty sections never match here either.
    if (Rva >= s.VirtualAddress && Rva < end)
      return FFile.subspan(s.FileOffset + (Rva - s.VirtualAddress),
                           s.StoredSize - (Rva - s.VirtualAddress));
  }
  return std::nullopt;
}

} // namespace glyx
