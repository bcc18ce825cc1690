// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win/ResourceDirectory.h"

#include "platform/rtl/ByteReader.h"
#include "platform/win/WideText.h"

#include <algorithm>

namespace glyx {

namespace {

// In an entry, this bit on the id marks a name offset, and on the target it marks a deeper table.
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::size_t kTableHeaderSize = 16;
constexpr std::size_t kEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
// Entries of tables reached at this level must point at data entries; at lower levels they must
// point at tables.
constexpr int kLanguageLevel = 3;
constexpr std::uint16_t kNeutralLanguage = 0;

// Each reader gets a handler that throws EBadModule, so any failure the reader reports surfaces as
// a damaged module.
ByteReader DirectoryReader(std::span<const std::uint8_t> View) {
  return ByteReader(View, [] { throw EBadModule("Invalid resource directory"); });
}

} // namespace

ResourceDirectory::ResourceDirectory(PeHeaders Headers, Unchecked) : FHeaders(std::move(Headers)) {
  // A resource RVA of 0 means the module has no resources: FHasResources stays false and every
  // look-up reports NoResources.
  if (FHeaders.ResourceRva() == 0)
    return;
  const auto view = FHeaders.ViewFromRva(FHeaders.ResourceRva());
  if (!view)
    throw EBadModule("Invalid resource directory");
  FView = *view;
  FHasResources = true;
}

ResourceDirectory::ResourceDirectory(PeHeaders Headers)
    : ResourceDirectory(std::move(Headers), Unchecked{}) {
  if (!FHasResources)
    return;
  std::vector<std::uint32_t> path;
  std::set<std::pair<std::uint32_t, int>> checked;
  // The check starts at the root type table, which sits at offset 0 of the view, at level 1.
  Check(0, 1, path, checked);
}

std::size_t ResourceDirectory::CountNames(PeHeaders Headers, const ResourceId &Type) {
  // The unchecked constructor skips the full tree walk, so only the tables read below are ever
  // checked.
  const ResourceDirectory directory(std::move(Headers), Unchecked{});
  if (!directory.FHasResources)
    return 0;
  const auto type = directory.FindEntry(0, Type);
  if (!type)
    return 0;
  if (!type->IsTable)
    throw EBadModule("Invalid resource directory");
  const std::size_t count = directory.EntryCount(type->Target);
  std::size_t listed = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Entry e = directory.ReadEntry(type->Target, i);
    if (!e.IsTable) // a name holds a table of languages
      throw EBadModule("Invalid resource directory");
    if (e.Named)
      directory.ReadName(e.Id); // inside the file, as listing it would need
    if (Listed(e))
      ++listed;
  }
  return listed;
}

// Walks every table once per level it is reached at, so shared tables cost nothing extra and
// the work stays proportional to the directory's size.
void ResourceDirectory::Check(std::uint32_t Table, int Level, std::vector<std::uint32_t> &Path,
                              std::set<std::pair<std::uint32_t, int>> &Checked) const {
  // Path holds the tables on the current recursion chain, so meeting one of them again means the
  // tree loops.
  if (std::find(Path.begin(), Path.end(), Table) != Path.end())
    throw EBadModule("Resource directory loops");
  // The key includes the level because one table reached at two levels must meet different rules
  // at each.
  if (!Checked.insert({Table, Level}).second)
    return;
  Path.push_back(Table);
  const std::size_t count = EntryCount(Table);
  for (std::size_t i = 0; i < count; ++i) {
    const Entry e = ReadEntry(Table, i);
    if (e.Named)
      ReadName(e.Id);
    // Levels 1 and 2 must hold tables and level 3 must hold data entries. A table at level 3 gets
    // the "deeper" message; data above level 3 gets the general one.
    if (e.IsTable != (Level < kLanguageLevel))
      throw EBadModule(e.IsTable ? "Resource directory nests deeper than three levels"
                                 : "Invalid resource directory");
    if (e.IsTable)
      Check(e.Target, Level + 1, Path, Checked);
    else
      DirectoryReader(FView).Sub(e.Target, kDataEntrySize);
  }
  // Popped after the children, so sibling branches that share a table are not taken for a loop.
  Path.pop_back();
}

ResourceDirectory::EntryCounts ResourceDirectory::ReadEntryCounts(std::uint32_t Table) const {
  ByteReader r = DirectoryReader(FView);
  r.Seek(Table);
  r.Skip(12); // characteristics, time stamp, version
  EntryCounts counts;
  counts.Named = r.U16();
  counts.Numbered = r.U16();
  // Checks the whole entry array once. Each count is 16 bits, so a table holds at most 131070
  // entries.
  r.Sub(Table + kTableHeaderSize, kEntrySize * counts.Total()); // all entries inside the file
  return counts;
}

ResourceDirectory::Entry ResourceDirectory::ReadEntry(std::uint32_t Table,
                                                      std::size_t Index) const {
  ByteReader r = DirectoryReader(FView);
  // Example: entry 2 of a table at 0x40 is at 0x40 + 16 + 16 = 0x60.
  r.Seek(Table + kTableHeaderSize + kEntrySize * Index);
  const std::uint32_t id = r.U32(), target = r.U32();
  // Example: the id 0x80000120 becomes a named entry whose name is at offset 0x120.
  return {(id & kHighBit) != 0, id & ~kHighBit, (target & kHighBit) != 0, target & ~kHighBit};
}

std::u16string ResourceDirectory::ReadName(std::uint32_t Offset) const {
  ByteReader r = DirectoryReader(FView);
  r.Seek(Offset);
  // A name is a 16-bit count of UTF-16 units followed by those units, with no terminator.
  std::u16string name(r.U16(), u'\0');
  ByteReader chars = r.Sub(r.Offset(), 2 * name.size()); // the whole name inside the file
  for (char16_t &c : name)
    c = static_cast<char16_t>(chars.U16());
  return name;
}

bool ResourceDirectory::Matches(const Entry &E, const ResourceId &Id) const {
  // A named entry can match only a name and a numbered entry only a number, so "#5" (already the
  // number 5) never matches a string entry.
  if (E.Named != !Id.IsInt())
    return false;
  return Id.IsInt() ? E.Id == Id.Int() : EqualsIgnoreCase(ReadName(E.Id), Id.Name());
}

// Linkers store the numbered entries after the named ones, sorted by number: a number is looked
// up by halving that run first, so that a library of many icons is read in linear time. A table
// that a producer did not sort is still searched in full.
std::optional<ResourceDirectory::Entry> ResourceDirectory::FindEntry(std::uint32_t Table,
                                                                     const ResourceId &Id) const {
  const EntryCounts counts = ReadEntryCounts(Table);
  // When the sorted search misses, including for a table that is not sorted, the linear scan below
  // decides.
  if (Id.IsInt())
    if (auto found = FindSortedNumber(Table, counts, Id.Int()))
      return found;
  for (std::size_t i = 0; i < counts.Total(); ++i) {
    const Entry e = ReadEntry(Table, i);
    if (Matches(e, Id))
      return e;
  }
  return std::nullopt;
}

std::optional<ResourceDirectory::Entry>
ResourceDirectory::FindSortedNumber(std::uint32_t Table, const EntryCounts &Counts,
                                    std::uint32_t Number) const {
  // Searches only the numbered run [Named, Total). A named entry found inside it means the counts
  // are inconsistent, so the linear scan takes over.
  std::size_t low = Counts.Named, high = Counts.Total();
  while (low < high) {
    // Written this way so that low + high cannot overflow.
    const std::size_t middle = low + (high - low) / 2;
    const Entry e = ReadEntry(Table, middle);
    if (e.Named)
      return std::nullopt;
    if (e.Id == Number)
      return e;
    if (e.Id < Number)
      low = middle + 1;
    else
      high = middle;
  }
  return std::nullopt;
}

ResourceEntry ResourceDirectory::ReadDataEntry(const Entry &E) const {
  ByteReader r = DirectoryReader(FView);
  r.Seek(E.Target);
  ResourceEntry out;
  out.DataAt = r.U32();
  out.Size = r.U32();
  out.CodePage = r.U32();
  // The language is the number of the language-level entry. A named language entry counts as
  // neutral.
  out.Language = E.Named ? kNeutralLanguage : static_cast<std::uint16_t>(E.Id);
  return out;
}

// Numbers above 16 bits cannot be asked for, so they are not listed.
bool ResourceDirectory::Listed(const Entry &E) {
  // Ids keep 31 bits after the high bit is stripped, so 0x10000 is counted but never listed.
  return E.Named || E.Id <= 0xFFFF;
}

ResourceId ResourceDirectory::IdOf(const Entry &E) const {
  return E.Named ? ResourceId(ReadName(E.Id)) : ResourceId(static_cast<std::uint16_t>(E.Id));
}

void ResourceDirectory::EnumEntries(std::uint32_t Table, const IdVisitor &Visit) const {
  const std::size_t count = EntryCount(Table);
  for (std::size_t i = 0; i < count; ++i) {
    const Entry e = ReadEntry(Table, i);
    // A visitor returns false to stop the enumeration early.
    if (Listed(e) && !Visit(IdOf(e)))
      return;
  }
}

// The resource of a name's language table: that language, or without one the neutral language,
// else the first one stored.
std::optional<ResourceEntry>
ResourceDirectory::LanguageOf(const Entry &Name, std::optional<std::uint16_t> Language) const {
  // Example: with no Language, neutral (0) is tried first and then the first stored entry. An
  // explicit 0x0409 that is absent gives nullopt with no fallback.
  std::optional<Entry> language = FindEntry(Name.Target, Language.value_or(kNeutralLanguage));
  // The count check keeps entry 0 of an empty table from being read.
  if (!language && !Language && EntryCount(Name.Target) > 0)
    language = ReadEntry(Name.Target, 0);
  if (!language)
    return std::nullopt;
  return ReadDataEntry(*language);
}

ResourceLookup ResourceDirectory::EnumTypes(const IdVisitor &Visit) const {
  if (!FHasResources)
    return ResourceLookup::NoResources;
  // Types come from the root table at offset 0.
  EnumEntries(0, Visit);
  return ResourceLookup::Found;
}

ResourceLookup ResourceDirectory::EnumNames(const ResourceId &Type, const IdVisitor &Visit) const {
  if (!FHasResources)
    return ResourceLookup::NoResources;
  const auto type = FindEntry(0, Type);
  if (!type)
    return ResourceLookup::TypeNotFound;
  EnumEntries(type->Target, Visit);
  return ResourceLookup::Found;
}

ResourceLookup ResourceDirectory::EnumResources(const ResourceId &Type,
                                                const ResourceVisitor &Visit) const {
  if (!FHasResources)
    return ResourceLookup::NoResources;
  const auto type = FindEntry(0, Type);
  if (!type)
    return ResourceLookup::TypeNotFound;
  const std::size_t count = EntryCount(type->Target);
  for (std::size_t i = 0; i < count; ++i) {
    const Entry e = ReadEntry(type->Target, i);
    // The language passed to the visitor is nullopt only when that name's language table is empty.
    // Stopping early still reports Found.
    if (Listed(e) && !Visit(IdOf(e), LanguageOf(e, std::nullopt)))
      break;
  }
  return ResourceLookup::Found;
}

// Each level that misses has its own result code. Found is written only on success.
ResourceLookup ResourceDirectory::Find(const ResourceId &Type, const ResourceId &Name,
                                       std::optional<std::uint16_t> Language,
                                       ResourceEntry &Found) const {
  if (!FHasResources)
    return ResourceLookup::NoResources;
  const auto type = FindEntry(0, Type);
  if (!type)
    return ResourceLookup::TypeNotFound;
  const auto name = FindEntry(type->Target, Name);
  if (!name)
    return ResourceLookup::NameNotFound;
  const std::optional<ResourceEntry> resource = LanguageOf(*name, Language);
  if (!resource)
    return ResourceLookup::LanguageNotFound;
  Found = *resource;
  return ResourceLookup::Found;
}

} // namespace glyx
