// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win/NeHeader.h"

#include "platform/rtl/ByteReader.h"
#include "platform/win/ModuleFormat.h"

namespace glyx {

namespace {

// Offsets of the tables, counted from the NE header's start.
constexpr std::size_t ResourceTableOffsetAt = 0x24;
constexpr std::size_t ResidentNamesOffsetAt = 0x26;

} // namespace

NeHeader::NeHeader(std::span<const std::uint8_t> File) {
  // A file too short for the DOS signature or the header pointer also fails as an invalid DOS
  // signature.
  ByteReader r(File, [] { throw EBadModule("Invalid DOS signature"); });
  if (r.U16() != PeDosSignature)
    throw EBadModule("Invalid DOS signature");
  r.Seek(DosNewHeaderOffsetAt);
  const std::uint32_t headerAt = r.U32();

  ByteReader header(File, [] { throw EBadModule("NE header lies beyond the end of the file"); });
  // The 64-byte window makes every header read below fail unless the whole header lies in the
  // file.
  header = header.Sub(headerAt, NeHeaderSize);
  if (header.U16() != NeSignature)
    throw EBadModule("Invalid NE signature");
  header.Seek(ResourceTableOffsetAt);
  const std::size_t tableAt = headerAt + std::size_t{header.U16()};
  header.Seek(ResidentNamesOffsetAt);
  // The resource table ends where the resident-name table starts; equal offsets give an empty
  // table, which is read as no resources.
  const std::size_t tableEnd = headerAt + std::size_t{header.U16()};

  if (tableEnd < tableAt || tableEnd > File.size())
    throw EBadModule("Resource table lies outside the file");
  FResourceTable = File.subspan(tableAt, tableEnd - tableAt);
}

} // namespace glyx
