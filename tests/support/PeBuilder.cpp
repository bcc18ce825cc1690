// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/PeBuilder.h"

#include "support/LittleEndian.h"

#include <algorithm>
#include <map>

namespace glyx::test {

namespace {

using Bytes = std::vector<std::uint8_t>;

bool IsNumeric(const std::u16string &Id) {
  return !Id.empty() &&
         std::all_of(Id.begin(), Id.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// Reads the digits as a decimal number, so "14" gives 14.
std::uint32_t ToNumber(const std::u16string &Id) {
  std::uint32_t n = 0;
  for (char16_t c : Id)
    n = n * 10 + static_cast<std::uint32_t>(c - u'0');
  return n;
}

// Directory order: named entries first (by name), then numeric ones (by number).
struct IdLess {
  // Names sort before numbers. Numbers sort by value, so "9" precedes "14", and names sort by
  // UTF-16 code units.
  bool operator()(const std::u16string &a, const std::u16string &b) const {
    const bool na = IsNumeric(a), nb = IsNumeric(b);
    if (na != nb)
      return !na;
    return na ? ToNumber(a) < ToNumber(b) : a < b;
  }
};

void Put(Bytes &Out, std::size_t At, std::uint64_t Value, std::size_t Count) {
  if (Out.size() < At + Count)
    Out.resize(At + Count);
  PutLE(Out.data() + At, Value, Count);
}

// Rounds Value up to a multiple of Alignment, which must be non-zero: (0x201, 0x200) gives 0x400.
std::uint32_t AlignUp(std::uint32_t Value, std::uint32_t Alignment) {
  return (Value + Alignment - 1) / Alignment * Alignment;
}

std::uint32_t VirtualSize(const PeSection &Section) {
  return Section.VirtualSize ? Section.VirtualSize
                             : static_cast<std::uint32_t>(Section.Data.size());
}

} // namespace

// Byte i is Seed + i * Step modulo 256, so seed 1 with step 3 gives 1, 4, 7 and so on.
Bytes PatternBytes(std::size_t Count, std::uint8_t Seed, std::size_t Step) {
  Bytes bytes(Count);
  for (std::size_t i = 0; i < Count; ++i)
    bytes[i] = static_cast<std::uint8_t>(Seed + i * Step);
  return bytes;
}

Bytes BuildResourceSection(const std::vector<PeResource> &Resources, std::uint32_t SectionRva) {
  using LangMap = std::map<std::uint16_t, const PeResource *>;
  using NameMap = std::map<std::u16string, LangMap, IdLess>;
  // Type, name and language key a three-level tree. A later resource with the same three keys
  // replaces the earlier one.
  std::map<std::u16string, NameMap, IdLess> tree;
  for (const auto &r : Resources)
    tree[r.Type][r.Name][r.Language] = &r;

  // Layout: every directory table first, then the data entries, then the strings, then the data.
  std::size_t tables = 16 + 8 * tree.size();
  std::size_t dataEntries = 0;
  for (const auto &[type, names] : tree) {
    // Each directory table is a 16-byte header plus 8 bytes per entry. One resource needs three
    // 24-byte tables and one 16-byte data entry, so its strings would start at 88.
    tables += 16 + 8 * names.size();
    for (const auto &[name, langs] : names) {
      tables += 16 + 8 * langs.size();
      dataEntries += langs.size();
    }
  }
  std::size_t stringsAt = tables + 16 * dataEntries;
  std::size_t stringsSize = 0;
  std::map<std::u16string, std::size_t> stringOffsets;
  // Each distinct name gets one slot: a 2-byte length, then 2 bytes per UTF-16 unit. Numbers take
  // no string.
  auto noteString = [&](const std::u16string &s) {
    if (!IsNumeric(s) && !stringOffsets.count(s)) {
      stringOffsets[s] = stringsAt + stringsSize;
      stringsSize += 2 + 2 * s.size();
    }
  };
  for (const auto &[type, names] : tree) {
    noteString(type);
    for (const auto &[name, langs] : names)
      noteString(name);
  }
  // Resource data begins on an 8-byte boundary after the strings.
  std::size_t dataAt = AlignUp(static_cast<std::uint32_t>(stringsAt + stringsSize), 8);

  Bytes out(dataAt, 0);
  for (const auto &[s, at] : stringOffsets) {
    Put(out, at, s.size(), 2);
    for (std::size_t i = 0; i < s.size(); ++i)
      Put(out, at + 2 + 2 * i, s[i], 2);
  }

  // Tables are placed depth first: the root, then each type's name table followed by the language
  // tables of its names. This walk adds up to the same total as the sizes counted above.
  std::size_t nextTable = 0, nextDataEntry = tables;
  // Only the counts of named and numbered entries are written; the rest of the 16-byte header
  // stays zero.
  auto writeTable = [&](std::size_t At, std::size_t Named, std::size_t Ids) {
    Put(out, At + 12, Named, 2);
    Put(out, At + 14, Ids, 2);
  };
  auto writeEntry = [&](std::size_t At, const std::u16string &Id, std::uint32_t Target) {
    // A name is referred to by its string's offset with the high bit set.
    Put(out, At, IsNumeric(Id) ? ToNumber(Id) : (0x80000000u | stringOffsets.at(Id)), 4);
    Put(out, At + 4, Target, 4);
  };
  // IdLess sorts names first, so the named entries counted here are the first entries of each
  // table.
  auto countNamed = [](const auto &Map) {
    return static_cast<std::size_t>(
        std::count_if(Map.begin(), Map.end(), [](const auto &kv) { return !IsNumeric(kv.first); }));
  };

  const std::size_t root = nextTable;
  nextTable += 16 + 8 * tree.size();
  writeTable(root, countNamed(tree), tree.size() - countNamed(tree));
  std::size_t typeIndex = 0;
  for (const auto &[type, names] : tree) {
    const std::size_t nameTable = nextTable;
    nextTable += 16 + 8 * names.size();
    // Entries that lead to a further table carry the high bit. The language entries below point at
    // data entries without it.
    writeEntry(root + 16 + 8 * typeIndex++, type,
               0x80000000u | static_cast<std::uint32_t>(nameTable));
    writeTable(nameTable, countNamed(names), names.size() - countNamed(names));
    std::size_t nameIndex = 0;
    for (const auto &[name, langs] : names) {
      const std::size_t langTable = nextTable;
      nextTable += 16 + 8 * langs.size();
      writeEntry(nameTable + 16 + 8 * nameIndex++, name,
                 0x80000000u | static_cast<std::uint32_t>(langTable));
      writeTable(langTable, 0, langs.size());
      std::size_t langIndex = 0;
      for (const auto &[lang, res] : langs) {
        const std::size_t entry = nextDataEntry;
        nextDataEntry += 16;
        Put(out, langTable + 16 + 8 * langIndex, lang, 4);
        Put(out, langTable + 16 + 8 * langIndex + 4, entry, 4);
        ++langIndex;
        // Each resource's bytes go at the next 8-byte boundary of the growing output. The data
        // entry records that place as an address relative to the image.
        const std::size_t at = AlignUp(static_cast<std::uint32_t>(out.size()), 8);
        out.resize(at);
        out.insert(out.end(), res->Data.begin(), res->Data.end());
        Put(out, entry, SectionRva + at, 4);
        Put(out, entry + 4, res->Data.size(), 4);
        Put(out, entry + 8, res->CodePage, 4);
      }
    }
  }
  return out;
}

Bytes BuildPe(const std::vector<PeResource> &Resources, const PeOptions &Options) {
  // Sections are laid out as Before, then the resource section when one is asked for, then After.
  std::vector<PeSection> sections = Options.Before;
  const std::size_t rsrcIndex = sections.size();
  if (Options.WithResourceSection)
    sections.push_back({".rsrc", {}, 0x40000040, 2});
  sections.insert(sections.end(), Options.After.begin(), Options.After.end());

  const std::uint32_t peAt = PeLayout::PeHeaderAt;
  const std::uint32_t optionalSize = Options.Pe64 ? 240 : PeLayout::Pe32OptionalHeaderSize;
  const std::uint32_t sectionTable = PeLayout::OptionalHeaderAt + optionalSize;
  const std::uint32_t tableEnd =
      sectionTable + PeLayout::SectionHeaderSize * static_cast<std::uint32_t>(sections.size());
  // Covers the headers plus HeaderTail, rounded to the file alignment. A PE32 image with one
  // section ends its table at 0x1A0, which gives 0x200.
  const std::uint32_t headersSize =
      AlignUp(tableEnd + static_cast<std::uint32_t>(Options.HeaderTail.size()), kPeFileAlignment);

  // Place sections: virtual addresses from 0x1000, raw data from the end of the headers.
  std::vector<std::uint32_t> rva(sections.size()), raw(sections.size());
  std::uint32_t nextRva = kPeSectionAlignment, nextRaw = headersSize;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    rva[i] = nextRva;
    if (Options.WithResourceSection && i == rsrcIndex)
      sections[i].Data = BuildResourceSection(Resources, nextRva);
    raw[i] = nextRaw;
    // An empty section still takes one page of addresses.
    const auto size = std::max<std::uint32_t>(
        {VirtualSize(sections[i]), static_cast<std::uint32_t>(sections[i].Data.size()), 1});
    nextRva += AlignUp(size, kPeSectionAlignment);
    // Raw data advances by the file-aligned data size, so a section without data takes no file
    // space.
    nextRaw += AlignUp(static_cast<std::uint32_t>(sections[i].Data.size()), kPeFileAlignment);
  }

  Bytes out(nextRaw, 0);
  Put(out, 0, 0x5A4D, 2); // "MZ"
  Put(out, 0x3C, peAt, 4);
  Put(out, peAt, 0x00004550, 4); // "PE\0\0"
  const std::uint32_t coff = peAt + 4;
  Put(out, coff, Options.Machine ? Options.Machine : (Options.Pe64 ? 0x8664 : 0x14C), 2);
  Put(out, coff + 2, sections.size(), 2);
  Put(out, coff + 16, optionalSize, 2);
  Put(out, coff + 18, Options.Pe64 ? 0x2022 : 0x2102, 2); // executable DLL
  const std::uint32_t opt = coff + 20;
  Put(out, opt, Options.Pe64 ? 0x20B : 0x10B, 2);
  // PE32 keeps BaseOfData at offset 24, so its 4-byte image base lies at 28. PE32+ uses 8 bytes
  // from 24.
  if (Options.Pe64)
    Put(out, opt + 24, 0x180000000ull, 8);
  else
    Put(out, opt + 28, 0x10000000, 4);
  Put(out, opt + 32, kPeSectionAlignment, 4);
  Put(out, opt + 36, kPeFileAlignment, 4);
  Put(out, opt + 40, 4, 2);
  Put(out, opt + 48, 4, 2);
  Put(out, opt + 56, nextRva, 4);     // SizeOfImage
  Put(out, opt + 60, headersSize, 4); // SizeOfHeaders
  Put(out, opt + 68, 2, 2);           // Windows GUI subsystem
  // Data directories start at 96 in the PE32 optional header and at 112 in PE32+, with their count
  // in the 4 bytes before them.
  const std::uint32_t dirs = opt + (Options.Pe64 ? 112 : 96);
  Put(out, dirs - 4, 16, 4); // NumberOfRvaAndSizes

  for (std::size_t i = 0; i < sections.size(); ++i) {
    const auto &s = sections[i];
    const std::uint32_t h = sectionTable + 40 * static_cast<std::uint32_t>(i);
    // Names are cut to 8 bytes; shorter ones end in the zeros already there.
    for (std::size_t c = 0; c < 8 && c < s.Name.size(); ++c)
      out[h + c] = static_cast<std::uint8_t>(s.Name[c]);
    Put(out, h + 8, VirtualSize(s), 4);
    Put(out, h + 12, rva[i], 4);
    Put(out, h + 16, AlignUp(static_cast<std::uint32_t>(s.Data.size()), kPeFileAlignment), 4);
    Put(out, h + 20, s.Data.empty() ? 0 : raw[i], 4);
    Put(out, h + 36, s.Characteristics, 4);
    std::copy(s.Data.begin(), s.Data.end(), out.begin() + raw[i]);
    if (s.DataDirectory >= 0) {
      Put(out, dirs + 8 * s.DataDirectory, rva[i], 4);
      Put(out, dirs + 8 * s.DataDirectory + 4, s.Data.size(), 4);
    }
  }
  // HeaderTail fits in this gap because headersSize was computed to include it.
  std::copy(Options.HeaderTail.begin(), Options.HeaderTail.end(), out.begin() + tableEnd);
  if (Options.OverlayIsCertificate) {
    // The certificate entry holds a file offset rather than an address. Here out.size() is where
    // the overlay will start.
    Put(out, dirs + 8 * 4, out.size(), 4);
    Put(out, dirs + 8 * 4 + 4, Options.Overlay.size(), 4);
  }
  out.insert(out.end(), Options.Overlay.begin(), Options.Overlay.end());
  return out;
}

} // namespace glyx::test
