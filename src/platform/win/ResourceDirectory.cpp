#include "platform/win/ResourceDirectory.h"

#include "platform/rtl/ByteReader.h"
#include "platform/win/WideText.h"

#include <algorithm>

namespace glyx {

namespace {

constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::size_t kTableHeaderSize = 16;
constexpr std::size_t kEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
constexpr int kLanguageLevel = 3;
constexpr std::uint16_t kNeutralLanguage = 0;

ByteReader DirectoryReader(std::span<const std::uint8_t> View) {
  return ByteReader(View, [] { throw EBadModule("Invalid resource directory"); });
}

} // namespace

ResourceDirectory::ResourceDirectory(PeHeaders Headers) : FHeaders(std::move(Headers)) {
  if (FHeaders.ResourceRva() == 0)
    return;
  const auto view = FHeaders.ViewFromRva(FHeaders.ResourceRva());
  if (!view)
    throw EBadModule("Invalid resource directory");
  FView = *view;
  FHasResources = true;
  std::vector<std::uint32_t> path;
  std::set<std::pair<std::uint32_t, int>> checked;
  Check(0, 1, path, checked);
}

// Walks every table once per level it is reached at, so shared tables cost nothing extra and
// the work stays proportional to the directory's size.
void ResourceDirectory::Check(std::uint32_t Table, int Level, std::vector<std::uint32_t> &Path,
                              std::set<std::pair<std::uint32_t, int>> &Checked) const {
  if (std::find(Path.begin(), Path.end(), Table) != Path.end())
    throw EBadModule("Resource directory loops");
  if (!Checked.insert({Table, Level}).second)
    return;
  Path.push_back(Table);
  const std::size_t count = EntryCount(Table);
  for (std::size_t i = 0; i < count; ++i) {
    const Entry e = ReadEntry(Table, i);
    if (e.Named)
      ReadName(e.Id);
    if (e.IsTable != (Level < kLanguageLevel))
      throw EBadModule(e.IsTable ? "Resource directory nests deeper than three levels"
                                 : "Invalid resource directory");
    if (e.IsTable)
      Check(e.Target, Level + 1, Path, Checked);
    else
      DirectoryReader(FView).Sub(e.Target, kDataEntrySize);
  }
  Path.pop_back();
}

std::size_t ResourceDirectory::EntryCount(std::uint32_t Table) const {
  ByteReader r = DirectoryReader(FView);
  r.Seek(Table);
  r.Skip(12);
  const std::size_t count = std::size_t(r.U16()) + r.U16();
  r.Sub(Table + kTableHeaderSize, kEntrySize * count); // all entries inside the file
  return count;
}

ResourceDirectory::Entry ResourceDirectory::ReadEntry(std::uint32_t Table,
                                                      std::size_t Index) const {
  ByteReader r = DirectoryReader(FView);
  r.Seek(Table + kTableHeaderSize + kEntrySize * Index);
  const std::uint32_t id = r.U32(), target = r.U32();
  return {(id & kHighBit) != 0, id & ~kHighBit, (target & kHighBit) != 0, target & ~kHighBit};
}

std::u16string ResourceDirectory::ReadName(std::uint32_t Offset) const {
  ByteReader r = DirectoryReader(FView);
  r.Seek(Offset);
  const std::uint16_t length = r.U16();
  ByteReader text = r.Sub(r.Offset(), 2u * length); // the whole name lies inside the directory
  std::u16string name(length, u'\0');
  for (char16_t &c : name)
    c = text.U16();
  return name;
}

bool ResourceDirectory::Matches(const Entry &E, const ResourceId &Id) const {
  if (E.Named != !Id.IsInt())
    return false;
  return Id.IsInt() ? E.Id == Id.Int() : EqualsIgnoreCase(ReadName(E.Id), Id.Name());
}

std::optional<ResourceDirectory::Entry> ResourceDirectory::FindEntry(std::uint32_t Table,
                                                                     const ResourceId &Id) const {
  const std::size_t count = EntryCount(Table);
  for (std::size_t i = 0; i < count; ++i) {
    const Entry e = ReadEntry(Table, i);
    if (Matches(e, Id))
      return e;
  }
  return std::nullopt;
}

ResourceEntry ResourceDirectory::ReadDataEntry(const Entry &E) const {
  ByteReader r = DirectoryReader(FView);
  r.Seek(E.Target);
  ResourceEntry out;
  out.DataRva = r.U32();
  out.Size = r.U32();
  out.CodePage = r.U32();
  out.Language = E.Named ? kNeutralLanguage : static_cast<std::uint16_t>(E.Id);
  return out;
}

void ResourceDirectory::EnumEntries(std::uint32_t Table, const IdVisitor &Visit) const {
  const std::size_t count = EntryCount(Table);
  for (std::size_t i = 0; i < count; ++i) {
    const Entry e = ReadEntry(Table, i);
    if (e.Named) {
      if (!Visit(ResourceId(ReadName(e.Id))))
        return;
    } else if (e.Id <= 0xFFFF) { // larger numbers cannot be asked for, so they are not listed
      if (!Visit(ResourceId(static_cast<std::uint16_t>(e.Id))))
        return;
    }
  }
}

ResourceLookup ResourceDirectory::EnumTypes(const IdVisitor &Visit) const {
  if (!FHasResources)
    return ResourceLookup::NoResources;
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
  std::optional<Entry> language = FindEntry(name->Target, Language.value_or(kNeutralLanguage));
  if (!language && !Language && EntryCount(name->Target) > 0)
    language = ReadEntry(name->Target, 0);
  if (!language)
    return ResourceLookup::LanguageNotFound;
  Found = ReadDataEntry(*language);
  return ResourceLookup::Found;
}

} // namespace glyx
