// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The resource table of a 16-bit NE module: the alignment shift, then one entry per type, each
// with its resources (place and length in alignment units, flags, identifier), then the names of
// the named types and resources as counted 8-bit strings. The whole table is read and checked
// once when it is opened (every entry and name inside the table), so that look-ups afterwards
// only walk what was read; resource bytes are checked against the file when they are loaded.
//
// A 16-bit module has no languages: every resource is language-neutral. Names are 8-bit text,
// read in the neutral language's code page (Windows-1252), and compare without regard to case.
#include "platform/win/ModuleResources.h"
#include "platform/win/PeHeaders.h"

#include <vector>

namespace glyx {

class NeResourceTable : public ModuleResources {
public:
  // Raises EBadModule when the header or the table is damaged: the header's errors (NeHeader),
  // "Invalid resource table" (an entry beyond the table's end), "Invalid resource alignment
  // shift", "Resource name lies outside the resource table".
  explicit NeResourceTable(std::span<const std::uint8_t> File);

  // How many names of Type EnumNames would list.
  std::size_t CountNames(const ResourceId &Type) const;

  bool SixteenBit() const override { return true; }
  std::uint64_t FileSize() const override { return FFile.size(); }
  ResourceLookup EnumTypes(const IdVisitor &Visit) const override;
  ResourceLookup EnumNames(const ResourceId &Type, const IdVisitor &Visit) const override;
  ResourceLookup EnumResources(const ResourceId &Type, const ResourceVisitor &Visit) const override;
  ResourceLookup Find(const ResourceId &Type, const ResourceId &Name,
                      std::optional<std::uint16_t> Language, ResourceEntry &Found) const override;
  // A resource whose last alignment unit the file ends inside of is cut at the file's end.
  std::optional<std::span<const std::uint8_t>> Data(const ResourceEntry &Entry) const override;

private:
  // A number, or the offset of a name in the table.
  struct TableId {
    bool Named;
    std::uint16_t Value;
  };
  struct TableResource {
    TableId Name;
    std::uint16_t Offset, Length; // in alignment units
  };
  struct TableType {
    TableId Identifier;
    std::vector<TableResource> Resources; // named first in table order, then by number
  };

  std::size_t NameLength(std::uint16_t At) const;
  std::u16string Name(std::uint16_t At) const;
  ResourceId IdOf(const TableId &Of) const;
  bool Matches(const TableId &Of, const ResourceId &Id) const;
  const TableType *FindType(const ResourceId &Id) const;
  const TableResource *FindResource(const TableType &Type, const ResourceId &Name) const;
  ResourceEntry EntryOf(const TableResource &Resource) const;
  bool HasResources() const { return !FTable.empty(); }

  std::span<const std::uint8_t> FFile;
  std::span<const std::uint8_t> FTable;
  unsigned FShift = 0;
  std::vector<TableType> FTypes; // named first in table order, then by number
};

} // namespace glyx
