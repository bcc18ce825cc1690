// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Builds small PE32 / PE32+ images in memory for tests: any sections, an optional resource
// section with a full type/name/language directory, and bytes appended after the last section.
#include <cstdint>
#include <string>
#include <vector>

namespace glyx::test {

// A resource. Type and Name are numeric when they hold only digits ("14"), else names.
struct PeResource {
  std::u16string Type;
  std::u16string Name;
  std::uint16_t Language = 1033;
  std::vector<std::uint8_t> Data;
  std::uint32_t CodePage = 0;
};

struct PeSection {
  std::string Name;
  std::vector<std::uint8_t> Data;
  std::uint32_t Characteristics = 0x40000040; // initialised data, readable
  int DataDirectory = -1; // data-directory entry that points at this section (5: relocations)
  std::uint32_t VirtualSize = 0; // 0: the data's size; larger: the rest exists only in memory
};

struct PeOptions {
  bool Pe64 = false;
  std::uint16_t Machine = 0;     // 0: i386 for PE32, AMD64 for PE32+
  std::vector<PeSection> Before; // sections in front of the resource section
  std::vector<PeSection> After;  // sections behind it
  bool WithResourceSection = true;
  std::vector<std::uint8_t> Overlay;    // appended after the last section
  bool OverlayIsCertificate = false;    // the certificate-table entry points at the overlay
  std::vector<std::uint8_t> HeaderTail; // bytes between the section table and the first section
};

// Where BuildPe places the headers of a PE32 image, and the offsets of single fields in them, for
// tests that damage or check one field.
namespace PeLayout {
constexpr std::size_t DosLfanewAt = 0x3C;
constexpr std::size_t PeHeaderAt = 0x80; // the "PE\0\0" signature
constexpr std::size_t FileHeaderAt = PeHeaderAt + 4;
constexpr std::size_t OptionalHeaderAt = FileHeaderAt + 20;
constexpr std::size_t Pe32OptionalHeaderSize = 224;
constexpr std::size_t SectionTableAt = OptionalHeaderAt + Pe32OptionalHeaderSize;
constexpr std::size_t SectionHeaderSize = 40;
constexpr std::size_t SectionHeaderAt(std::size_t Index) {
  return SectionTableAt + SectionHeaderSize * Index;
}
// In the file header.
constexpr std::size_t NumberOfSectionsAt = 2;
constexpr std::size_t SizeOfOptionalHeaderAt = 16;
// In the optional header.
constexpr std::size_t SizeOfCodeAt = 4;
constexpr std::size_t BaseOfCodeAt = 20;
constexpr std::size_t BaseOfDataAt = 24;
constexpr std::size_t SectionAlignmentAt = 32;
constexpr std::size_t FileAlignmentAt = 36;
constexpr std::size_t CheckSumAt = 64;
constexpr std::size_t DataDirectoryAt = 96; // 8 bytes per entry
// In a section header.
constexpr std::size_t VirtualSizeAt = 8;
constexpr std::size_t VirtualAddressAt = 12;
constexpr std::size_t SizeOfRawDataAt = 16;
constexpr std::size_t PointerToRawDataAt = 20;
} // namespace PeLayout

constexpr std::uint32_t kPeFileAlignment = 0x200;
constexpr std::uint32_t kPeSectionAlignment = 0x1000;

// Count bytes of a pattern that Seed and Step vary, for section and resource contents.
std::vector<std::uint8_t> PatternBytes(std::size_t Count, std::uint8_t Seed, std::size_t Step);

std::vector<std::uint8_t> BuildPe(const std::vector<PeResource> &Resources,
                                  const PeOptions &Options = {});

// The resource section alone, as it would lie at SectionRva.
std::vector<std::uint8_t> BuildResourceSection(const std::vector<PeResource> &Resources,
                                               std::uint32_t SectionRva);

} // namespace glyx::test
