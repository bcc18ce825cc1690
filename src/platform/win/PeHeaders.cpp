#include "platform/win/PeHeaders.h"

#include "platform/rtl/ByteReader.h"

#include <algorithm>

namespace glyx {

namespace {

constexpr std::uint16_t kDosSignature = 0x5A4D; // "MZ"
constexpr std::uint32_t kPeSignature = 0x4550;  // "PE\0\0"
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::size_t kSectionHeaderSize = 40;

} // namespace

PeHeaders::PeHeaders(std::span<const std::uint8_t> File) : FFile(File) {
  ByteReader r(File, [] { throw EBadModule("Invalid PE headers"); });
  if (r.U16() != kDosSignature)
    throw EBadModule("Invalid DOS signature");
  r.Seek(0x3C);
  r.Seek(r.U32());
  if (r.U32() != kPeSignature)
    throw EBadModule("Invalid PE signature");

  FMachine = r.U16();
  const std::uint16_t sectionCount = r.U16();
  r.Skip(12);
  const std::uint16_t optionalSize = r.U16();
  r.Skip(2);

  const std::size_t optionalAt = r.Offset();
  ByteReader optional = r.Sub(optionalAt, optionalSize);
  const std::uint16_t magic = optional.U16();
  if (magic != kPe32Magic && magic != kPe32PlusMagic)
    throw EBadModule("Invalid optional header");
  FIs64 = magic == kPe32PlusMagic;
  optional.Seek(60);
  const std::uint32_t headersSize = optional.U32();
  optional.Seek(FIs64 ? 108 : 92);
  const std::uint32_t directoryCount = optional.U32();
  const std::size_t resourceEntryAt = (FIs64 ? 112 : 96) + 8 * kResourceDirectoryIndex;
  if (directoryCount > kResourceDirectoryIndex && resourceEntryAt + 8 <= optionalSize) {
    optional.Seek(resourceEntryAt);
    FResourceRva = optional.U32();
  }

  // The headers map to themselves; then the sections, each cut to the bytes the file holds.
  const auto storedPart = [&](std::uint64_t Offset, std::uint64_t Size) {
    return static_cast<std::uint32_t>(
        Offset >= File.size() ? 0 : std::min<std::uint64_t>(Size, File.size() - Offset));
  };
  ByteReader table = r.Sub(optionalAt + optionalSize, kSectionHeaderSize * sectionCount);
  FSections.reserve(sectionCount + 1u);
  for (std::uint16_t i = 0; i < sectionCount; ++i) {
    table.Seek(kSectionHeaderSize * i + 12);
    const std::uint32_t virtualAddress = table.U32();
    const std::uint32_t rawSize = table.U32();
    const std::uint32_t rawOffset = table.U32();
    FSections.push_back({virtualAddress, storedPart(rawOffset, rawSize), rawOffset});
  }
  FSections.push_back({0, storedPart(0, headersSize), 0});
}

std::optional<std::span<const std::uint8_t>> PeHeaders::MapRva(std::uint32_t Rva,
                                                               std::uint32_t Size) const {
  for (const Section &s : FSections) {
    const std::uint64_t end = std::uint64_t(s.VirtualAddress) + s.StoredSize;
    if (s.StoredSize > 0 && Rva >= s.VirtualAddress && std::uint64_t(Rva) + Size <= end)
      return FFile.subspan(s.FileOffset + (Rva - s.VirtualAddress), Size);
  }
  return std::nullopt;
}

std::optional<std::span<const std::uint8_t>> PeHeaders::ViewFromRva(std::uint32_t Rva) const {
  for (const Section &s : FSections) {
    const std::uint64_t end = std::uint64_t(s.VirtualAddress) + s.StoredSize;
    if (Rva >= s.VirtualAddress && Rva < end)
      return FFile.subspan(s.FileOffset + (Rva - s.VirtualAddress),
                           s.StoredSize - (Rva - s.VirtualAddress));
  }
  return std::nullopt;
}

} // namespace glyx
