// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The resource directory of a PE module: types, then names, then languages, each level a table
// of entries. The whole tree is checked once when the directory is opened (every table, entry,
// name and data entry inside the file; no loops; no more than three levels), so that look-ups
// afterwards only walk the tables they need.
#include "platform/win/ModuleResources.h"
#include "platform/win/PeHeaders.h"

#include <set>
#include <vector>

namespace glyx {

class ResourceDirectory : public ModuleResources {
public:
  // Raises EBadModule when the directory is damaged. A module without resources is valid.
  explicit ResourceDirectory(PeHeaders Headers);

  // How many names of Type EnumNames would list. Reads and checks only the type table, that
  // type's name table and the names themselves, not the rest of the tree, so a count touches no
  // more of the file than it needs; raises EBadModule when those parts are damaged.
  static std::size_t CountNames(PeHeaders Headers, const ResourceId &Type);

  bool SixteenBit() const override { return false; }
  std::uint64_t FileSize() const override { return FHeaders.FileSize(); }
  ResourceLookup EnumTypes(const IdVisitor &Visit) const override;
  ResourceLookup EnumNames(const ResourceId &Type, const IdVisitor &Visit) const override;
  ResourceLookup EnumResources(const ResourceId &Type, const ResourceVisitor &Visit) const override;
  ResourceLookup Find(const ResourceId &Type, const ResourceId &Name,
                      std::optional<std::uint16_t> Language, ResourceEntry &Found) const override;
  std::optional<std::span<const std::uint8_t>> Data(const ResourceEntry &Entry) const override {
    return FHeaders.MapRva(Entry.DataAt, Entry.Size);
  }

private:
  struct Unchecked {};
  ResourceDirectory(PeHeaders Headers, Unchecked);

  struct Entry {
    bool Named;
    std::uint32_t Id;     // number, or offset of the name
    bool IsTable;         // points at a deeper table, else at a data entry
    std::uint32_t Target; // offset of that table or data entry
  };

  // A table's named entries come first, then its numbered ones.
  struct EntryCounts {
    std::size_t Named, Numbered;
    std::size_t Total() const { return Named + Numbered; }
  };
  EntryCounts ReadEntryCounts(std::uint32_t Table) const;
  std::size_t EntryCount(std::uint32_t Table) const { return ReadEntryCounts(Table).Total(); }
  Entry ReadEntry(std::uint32_t Table, std::size_t Index) const;
  std::u16string ReadName(std::uint32_t Offset) const;
  bool Matches(const Entry &E, const ResourceId &Id) const;
  static bool Listed(const Entry &E);
  void EnumEntries(std::uint32_t Table, const IdVisitor &Visit) const;
  std::optional<Entry> FindEntry(std::uint32_t Table, const ResourceId &Id) const;
  std::optional<Entry> FindSortedNumber(std::uint32_t Table, const EntryCounts &Counts,
                                        std::uint32_t Number) const;
  ResourceEntry ReadDataEntry(const Entry &E) const;
  std::optional<ResourceEntry> LanguageOf(const Entry &Name,
                                          std::optional<std::uint16_t> Language) const;
  ResourceId IdOf(const Entry &E) const;
  void Check(std::uint32_t Table, int Level, std::vector<std::uint32_t> &Path,
             std::set<std::pair<std::uint32_t, int>> &Checked) const;

  PeHeaders FHeaders;
  std::span<const std::uint8_t> FView; // from the directory's start to the end of its section
  bool FHasResources = false;
};

} // namespace glyx
