// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win/NeResourceTable.h"

#include "platform/rtl/ByteReader.h"
#include "platform/win/NeHeader.h"
#include "platform/win/WideText.h"

#include <algorithm>

namespace glyx {

namespace {

constexpr std::uint16_t NumberBit = 0x8000; // set: a number, else the offset of a name
constexpr std::size_t TypeEntrySize = 8;    // identifier, count, reserved
constexpr std::size_t ResourceEntrySize = 12;
// Places and lengths are 16-bit counts of alignment units; a larger shift would put them beyond
// any 32-bit file offset.
constexpr unsigned MaxAlignmentShift = 16;

[[noreturn]] void InvalidTable() {
  throw EBadModule("Invalid resource table");
}

ByteReader NameReader(std::span<const std::uint8_t> Table) {
  return ByteReader(Table,
                    [] { throw EBadModule("Resource name lies outside the resource table"); });
}

} // namespace

NeResourceTable::NeResourceTable(std::span<const std::uint8_t> File)
    : FFile(File), FTable(NeHeader(File).ResourceTable()) {
  // A module with an empty table keeps no types; every look-up then reports NoResources.
  if (!HasResources())
    return;
  ByteReader r(FTable, InvalidTable);
  // Each place and length is shifted left by this to give bytes; see EntryOf.
  FShift = r.U16();
  if (FShift > MaxAlignmentShift)
    throw EBadModule("Invalid resource alignment shift");

  const auto idOf = [](std::uint16_t Word) {
    const bool named = (Word & NumberBit) == 0;
    return TableId{named, static_cast<std::uint16_t>(named ? Word : Word & ~NumberBit)};
  };
  // Named identifiers first, in table order, then numbers in ascending order.
  const auto order = [](const TableId &A, const TableId &B) {
    // Named ids compare equal among themselves, so the stable sort keeps their table order, and
    // numbers sort ascending. Example: types 7, a name, 3 become the name, 3, 7.
    return A.Named != B.Named ? A.Named : !A.Named && A.Value < B.Value;
  };
  // Each type takes at least its entry's bytes, so the walk ends within the table.
  while (const std::uint16_t typeWord = r.U16()) {
    const std::uint16_t count = r.U16();
    // Identifier and count are read; skip the rest of the eight-byte entry.
    r.Skip(TypeEntrySize - 4);
    // A sub-reader over all count entries fails with InvalidTable before any entry is read when
    // they would pass the table's end; count 3 needs 36 bytes.
    ByteReader entries = r.Sub(r.Offset(), ResourceEntrySize * count);
    r.Skip(ResourceEntrySize * count);
    TableType type{idOf(typeWord), {}};
    type.Resources.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
      // Offset and length stay in alignment units until EntryOf.
      const std::uint16_t offset = entries.U16(), length = entries.U16();
      entries.Skip(2); // flags
      const TableId name = idOf(entries.U16());
      entries.Skip(4); // reserved for the loader
      // Reading the name now proves that it lies inside the table, so later Name and NameLength
      // calls on it cannot fail.
      if (name.Named)
        NameLength(name.Value);
      type.Resources.push_back({name, offset, length});
    }
    if (type.Identifier.Named)
      NameLength(type.Identifier.Value);
    // Sorting here lets FindResource halve the numbers and lets EnumNames list them in order
    // without sorting again.
    std::stable_sort(
        type.Resources.begin(), type.Resources.end(),
        [&](const TableResource &A, const TableResource &B) { return order(A.Name, B.Name); });
    FTypes.push_back(std::move(type));
  }
  std::stable_sort(FTypes.begin(), FTypes.end(), [&](const TableType &A, const TableType &B) {
    return order(A.Identifier, B.Identifier);
  });
}

// The length of the name at At, which lies inside the table.
std::size_t NeResourceTable::NameLength(std::uint16_t At) const {
  ByteReader r = NameReader(FTable);
  r.Seek(At);
  // A counted string: one length byte, then that many bytes, which must all lie inside the table.
  const std::uint8_t length = r.U8();
  r.Bytes(length);
  return length;
}

std::u16string NeResourceTable::Name(std::uint16_t At) const {
  ByteReader r = NameReader(FTable);
  r.Seek(At);
  std::u16string name;
  // Each 8-bit byte is converted on its own as Windows-1252 text.
  for (const std::uint8_t byte : r.Bytes(r.U8()))
    name += FromWindows1252(byte);
  return name;
}

ResourceId NeResourceTable::IdOf(const TableId &Of) const {
  return Of.Named ? ResourceId(Name(Of.Value)) : ResourceId(Of.Value);
}

bool NeResourceTable::Matches(const TableId &Of, const ResourceId &Wanted) const {
  // A name never matches a number, nor a number a name.
  if (Of.Named != !Wanted.IsInt())
    return false;
  if (!Of.Named)
    return Of.Value == Wanted.Int();
  // Comparing the stored byte count first spares decoding names of another length.
  return NameLength(Of.Value) == Wanted.Name().size() &&
         EqualsIgnoreCase(Name(Of.Value), Wanted.Name());
}

const NeResourceTable::TableType *NeResourceTable::FindType(const ResourceId &Wanted) const {
  const auto found = std::find_if(FTypes.begin(), FTypes.end(), [&](const TableType &T) {
    return Matches(T.Identifier, Wanted);
  });
  // Of types that differ only in case, the first in sorted order is found.
  return found == FTypes.end() ? nullptr : &*found;
}

// The numbers, sorted behind the names, are found by halving, so that loading every icon of a
// large library takes linear time.
const NeResourceTable::TableResource *NeResourceTable::FindResource(const TableType &Type,
                                                                    const ResourceId &Name) const {
  const auto &resources = Type.Resources;
  // Valid only because Resources holds its named entries first.
  const auto numbers = std::partition_point(resources.begin(), resources.end(),
                                            [](const TableResource &R) { return R.Name.Named; });
  const auto found =
      Name.IsInt() ? std::lower_bound(
                         numbers, resources.end(), Name.Int(),
                         [](const TableResource &R, std::uint16_t N) { return R.Name.Value < N; })
                   : std::find_if(resources.begin(), numbers,
                                  [&](const TableResource &R) { return Matches(R.Name, Name); });
  // A miss lands on the next larger number or, for a name, on the first number, and Matches
  // rejects both. Example: numbers 1, 3, 5 and wanted 4 give 5, so nullptr. For a number stored
  // twice, the first is found.
  return found != resources.end() && Matches(found->Name, Name) ? &*found : nullptr;
}

std::size_t NeResourceTable::CountNames(const ResourceId &Type) const {
  const NeResourceTable::TableType *type = FindType(Type);
  // Also 0 when the module has no resources, since FTypes is then empty.
  return type ? type->Resources.size() : 0;
}

ResourceLookup NeResourceTable::EnumTypes(const IdVisitor &Visit) const {
  if (!HasResources())
    return ResourceLookup::NoResources;
  for (const TableType &type : FTypes)
    if (!Visit(IdOf(type.Identifier)))
      break;
  // Found even when Visit stopped early.
  return ResourceLookup::Found;
}

ResourceLookup NeResourceTable::EnumNames(const ResourceId &TypeId, const IdVisitor &Visit) const {
  if (!HasResources())
    return ResourceLookup::NoResources;
  const TableType *type = FindType(TypeId);
  if (!type)
    return ResourceLookup::TypeNotFound;
  for (const TableResource &resource : type->Resources)
    if (!Visit(IdOf(resource.Name)))
      break;
  return ResourceLookup::Found;
}

ResourceLookup NeResourceTable::EnumResources(const ResourceId &TypeId,
                                              const ResourceVisitor &Visit) const {
  if (!HasResources())
    return ResourceLookup::NoResources;
  const TableType *type = FindType(TypeId);
  if (!type)
    return ResourceLookup::TypeNotFound;
  // Each entry yields its own resource, so duplicates that FindResource cannot reach still appear.
  for (const TableResource &resource : type->Resources)
    if (!Visit(IdOf(resource.Name), EntryOf(resource)))
      break;
  return ResourceLookup::Found;
}

ResourceEntry NeResourceTable::EntryOf(const TableResource &Resource) const {
  // Example: shift 4, offset 16 and length 3 units give DataAt 256, Size 48 and SizeUnit 16.
  return {.DataAt = std::uint32_t{Resource.Offset} << FShift,
          .Size = std::uint32_t{Resource.Length} << FShift,
          .CodePage = 0,
          .Language = 0,
          .SizeUnit = 1u << FShift};
}

ResourceLookup NeResourceTable::Find(const ResourceId &TypeId, const ResourceId &NameId,
                                     std::optional<std::uint16_t> Language,
                                     ResourceEntry &Found) const {
  if (!HasResources())
    return ResourceLookup::NoResources;
  const TableType *type = FindType(TypeId);
  if (!type)
    return ResourceLookup::TypeNotFound;
  const TableResource *resource = FindResource(*type, NameId);
  if (!resource)
    return ResourceLookup::NameNotFound;
  // Every resource is language-neutral: no language or 0 finds it, and any other language fails
  // after the name was found.
  if (Language && *Language != 0)
    return ResourceLookup::LanguageNotFound;
  Found = EntryOf(*resource);
  return ResourceLookup::Found;
}

std::optional<std::span<const std::uint8_t>>
NeResourceTable::Data(const ResourceEntry &Entry) const {
  // DataAt at the very end leaves 0 bytes stored, and only an empty resource then succeeds.
  if (Entry.DataAt > FFile.size())
    return std::nullopt;
  const std::size_t stored = FFile.size() - Entry.DataAt;
  // A file may end inside the padding of its last resource's last unit.
  if (Entry.Size > stored && Entry.Size - stored >= Entry.SizeUnit)
    return std::nullopt;
  // Example: unit 16 and Size 48 with 40 bytes left returns those 40; with 32 left the shortfall
  // is a whole unit and the look-up fails.
  return FFile.subspan(Entry.DataAt, std::min<std::size_t>(Entry.Size, stored));
}

} // namespace glyx
