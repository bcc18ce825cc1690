// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/NeBuilder.h"

#include "support/LittleEndian.h"

#include <algorithm>
#include <map>

namespace glyx::test {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t NumberBit = 0x8000;

bool IsNumeric(const std::u16string &Id) {
  return !Id.empty() &&
         std::all_of(Id.begin(), Id.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// Grows Out as needed and fills any gap with zeros, so a field may be written past the current end
// before the bytes in front of it exist.
void Put(Bytes &Out, std::size_t At, std::uint64_t Value, std::size_t Count) {
  if (Out.size() < At + Count)
    Out.resize(At + Count);
  PutLE(Out.data() + At, Value, Count);
}

// The names of the table, each stored once after the type entries.
class NameList {
public:
  // The identifier word of Id: a number with its high bit set, or where its name will lie.
  std::uint16_t Word(const std::u16string &Id, std::size_t NamesAt) {
    // A numeric identifier becomes its number with the high bit set, so "14" gives 0x800E.
    if (IsNumeric(Id))
      return static_cast<std::uint16_t>(NumberBit | std::stoi(std::string(Id.begin(), Id.end())));
    const auto found = FOffsets.find(Id);
    // A name seen before reuses its first offset, so each name is stored only once.
    if (found != FOffsets.end())
      return static_cast<std::uint16_t>(NamesAt + found->second);
    // A new name is stored as a length byte followed by the low byte of each UTF-16 unit. Its
    // offset counts from the table's start, so NamesAt must be where Stored() is later appended.
    const std::size_t at = FBytes.size();
    FOffsets.emplace(Id, at);
    FBytes.push_back(static_cast<std::uint8_t>(Id.size()));
    for (char16_t c : Id)
      FBytes.push_back(static_cast<std::uint8_t>(c));
    return static_cast<std::uint16_t>(NamesAt + at);
  }
  const Bytes &Stored() const { return FBytes; }

private:
  std::map<std::u16string, std::size_t> FOffsets;
  Bytes FBytes;
};

} // namespace

Bytes BuildNe(const std::vector<PeResource> &Resources, const NeOptions &Options) {
  std::vector<std::u16string> types;
  for (const PeResource &r : Resources)
    if (std::find(types.begin(), types.end(), r.Type) == types.end())
      types.push_back(r.Type);

  // The names start after four things: the alignment-shift word, every 8-byte type entry, every
  // 12-byte resource entry, and the 2-byte zero that ends the types. One type holding two
  // resources gives 2 + 8 + 24 + 2 = 36.
  const std::size_t namesAt = 2 + types.size() * NeLayout::TypeEntrySize +
                              Resources.size() * NeLayout::ResourceEntrySize + 2;
  NameList names;
  Bytes table;
  Put(table, 0, Options.AlignShift, 2);
  // Each resource's entry is remembered so that its offset and length can be filled in once its
  // bytes have a place in the file.
  struct Placed {
    std::size_t EntryAt; // of the resource's entry in the table
    const PeResource *Resource;
  };
  std::vector<Placed> placed;
  for (const std::u16string &type : types) {
    const std::size_t typeAt = table.size();
    Put(table, typeAt, names.Word(type, namesAt), 2);
    std::uint16_t count = 0;
    for (const PeResource &r : Resources) {
      if (r.Type != type)
        continue;
      const std::size_t entryAt =
          typeAt + NeLayout::TypeEntrySize + count++ * NeLayout::ResourceEntrySize;
      // Writing the entry's last byte first grows the table to the whole zero-filled entry, so the
      // next type entry starts after it.
      Put(table, entryAt + NeLayout::ResourceEntrySize - 1, 0, 1);
      Put(table, entryAt + 4, 0x30, 2); // moveable, pure
      Put(table, entryAt + NeLayout::IdField, names.Word(r.Name, namesAt), 2);
      placed.push_back({entryAt, &r});
    }
    Put(table, typeAt + 2, count, 2);
  }
  Put(table, table.size(), 0, 2); // the end of the types
  // At this point the table's size equals namesAt, so the offsets that NameList handed out point
  // at these bytes.
  table.insert(table.end(), names.Stored().begin(), names.Stored().end());
  table.push_back(0); // the end of the names

  // The resident names follow: the module's name, then its end.
  const Bytes residentNames = {4, 'T', 'E', 'S', 'T', 0, 0, 0};
  Bytes out;
  Put(out, 0, 0x5A4D, 2);
  Put(out, 0x3C, NeLayout::HeaderAt, 4);
  const std::size_t header = NeLayout::HeaderAt;
  const std::size_t tableOffset = NeLayout::ResourceTableAt - header;
  const std::size_t residentOffset = tableOffset + table.size();
  const std::size_t afterResident = residentOffset + residentNames.size();
  Put(out, header, 0x454E, 2);               // "NE"
  Put(out, header + 2, 0x0105, 2);           // linker 5.1
  Put(out, header + 0x04, afterResident, 2); // entry table: its end alone
  Put(out, header + 0x06, 1, 2);
  Put(out, header + 0x0C, 0x8000, 2);      // a library
  Put(out, header + 0x22, tableOffset, 2); // segment table, empty
  Put(out, header + NeLayout::ResourceTableOffsetAt, tableOffset, 2);
  Put(out, header + NeLayout::ResidentNamesOffsetAt, residentOffset, 2);
  Put(out, header + 0x28, afterResident, 2); // module references, none
  Put(out, header + 0x2A, afterResident, 2); // imported names, none
  Put(out, header + 0x20, 1, 2);             // non-resident names: their end alone
  // Unlike the other offsets, this one counts from the file's start. It points at the second of
  // the two zero bytes appended below.
  Put(out, header + 0x2C, header + afterResident + 1, 4);
  Put(out, header + 0x32, Options.AlignShift, 2);
  Put(out, header + 0x34, Resources.size(), 2);
  Put(out, header + 0x36, 2, 1);      // for Windows
  Put(out, header + 0x3E, 0x030A, 2); // 3.10
  // The last header write ends at 0x3E + 2, so out is exactly ResourceTableAt bytes long and the
  // table lands there.
  out.insert(out.end(), table.begin(), table.end());
  out.insert(out.end(), residentNames.begin(), residentNames.end());
  out.insert(out.end(), {0, 0}); // the ends of the entry table and the non-resident names

  const std::size_t unit = std::size_t{1} << Options.AlignShift;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    out.resize((out.size() + unit - 1) / unit * unit);
    const Bytes &data = placed[i].Resource->Data;
    const std::size_t units = (data.size() + unit - 1) / unit;
    // After the rounding above, the offset divides exactly. Offsets and lengths are in units of 1
    // << AlignShift: with shift 4, 40 bytes placed at 0x120 get offset 0x12 and length 3.
    Put(out, NeLayout::ResourceTableAt + placed[i].EntryAt + NeLayout::OffsetField,
        out.size() / unit, 2);
    Put(out, NeLayout::ResourceTableAt + placed[i].EntryAt + NeLayout::LengthField, units, 2);
    out.insert(out.end(), data.begin(), data.end());
    // Padding after a resource that is not last matches what the rounding before the next one
    // would add anyway. Only the last resource's padding depends on PadLastResource.
    if (Options.PadLastResource || i + 1 < placed.size())
      out.resize(out.size() + (units * unit - data.size()));
  }
  return out;
}

Bytes IconNeModule(const std::vector<IconGroup> &Groups, const NeOptions &Options,
                   std::vector<PeResource> More) {
  std::vector<PeResource> resources = IconModuleResources(Groups);
  resources.insert(resources.end(), More.begin(), More.end());
  return BuildNe(resources, Options);
}

} // namespace glyx::test
