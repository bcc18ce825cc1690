// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The few parts of a PE32 or PE32+ file that reading its resources needs: the headers, the
// resource entry of the data directory and the section table that turns addresses (RVAs) into
// file offsets. Read-only, over bytes that stay owned by the caller; every field is checked
// against the file.
#include "platform/rtl/Exceptions.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace glyx {

// The bytes are not a PE module this program can read.
class EBadModule : public Exception {
public:
  using Exception::Exception;
};

inline constexpr std::uint16_t PeDosSignature = 0x5A4D; // "MZ"
inline constexpr std::uint32_t PeSignature = 0x4550;    // "PE\0\0"
inline constexpr std::uint16_t PeMagic32 = 0x10B;
inline constexpr std::uint16_t PeMagic64 = 0x20B;
inline constexpr std::size_t PeSectionHeaderSize = 40;

// The one reader of a PE file's headers, for the module mapper and for the PE image model alike.
class PeHeaders {
public:
  // Raises EBadModule when the headers or the section table do not fit the file: "Invalid DOS
  // signature", "Invalid COFF signature" (with a note for a 16-bit NE module), "Invalid Windows
  // Image" (an optional header that is
  // neither PE32 nor PE32+, or too short for its fixed part), "Image data lies beyond the end of
  // the file". File may be only the file's start, as long as it holds the section table.
  explicit PeHeaders(std::span<const std::uint8_t> File);

  // How many bytes from the file's start the headers and the section table take, as far as Start
  // (the first bytes of the file) tells: read that many and ask again until the answer is no more
  // than what was read. A file that is no module needs no more than it has.
  static std::uint64_t HeadersExtent(std::span<const std::uint8_t> Start);
  // The file's first bytes up to the end of its section table (less when the file is shorter or
  // no module), read through Read (which fills its buffer from the file's start) as far as
  // HeadersExtent asks: what a reader checks before it reads or maps the whole file.
  using ReadStart = std::function<void(std::span<std::uint8_t> Into)>;
  static std::vector<std::uint8_t> ReadHead(std::uint64_t FileSize, const ReadStart &Read);

  // Where the parts lie in the file: the COFF file header (after the signature), the optional
  // header and the section table behind it.
  std::size_t FileHeaderAt() const { return FFileHeaderAt; }
  std::size_t OptionalHeaderAt() const { return FOptionalHeaderAt; }
  std::size_t OptionalHeaderSize() const { return FOptionalHeaderSize; }
  std::size_t SectionTableAt() const { return FOptionalHeaderAt + FOptionalHeaderSize; }
  std::size_t SectionCount() const { return FSectionCount; }

  std::size_t FileSize() const { return FFile.size(); }
  bool Is64() const { return FIs64; }
  std::uint16_t Machine() const { return FMachine; }
  // The resource directory's address; 0 when the module has none.
  std::uint32_t ResourceRva() const { return FResourceRva; }

  // The Size bytes at Rva as they lie in the file; nullopt when any of them is not stored there.
  std::optional<std::span<const std::uint8_t>> MapRva(std::uint32_t Rva, std::uint32_t Size) const;
  // The file bytes from Rva to the end of the stored data that holds it.
  std::optional<std::span<const std::uint8_t>> ViewFromRva(std::uint32_t Rva) const;

private:
  struct Section {
    std::uint32_t VirtualAddress;
    std::uint32_t StoredSize; // raw size, cut to what the file holds
    std::uint32_t FileOffset;
  };

  std::span<const std::uint8_t> FFile;
  std::vector<Section> FSections; // in table order, then the headers themselves at address 0
  std::size_t FFileHeaderAt = 0;
  std::size_t FOptionalHeaderAt = 0;
  std::uint16_t FOptionalHeaderSize = 0;
  std::uint16_t FSectionCount = 0;
  bool FIs64 = false;
  std::uint16_t FMachine = 0;
  std::uint32_t FResourceRva = 0;
};

} // namespace glyx
