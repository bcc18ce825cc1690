// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/IconResources.h"

#include "icons/IconFormat.h"
#include "support/LittleEndian.h"

#include <set>

namespace glyx::test {

// Each ASCII digit is widened to char16_t: 12 gives u"12".
std::u16string Number(unsigned Value) {
  std::u16string text;
  for (char c : std::to_string(Value))
    text += static_cast<char16_t>(c);
  return text;
}

GroupImage BitmapImage(int Width, int Height, int Bpp, unsigned Seed) {
  GroupImage image;
  image.Data = BitmapImageBytes(Width, Height, Bpp, Seed);
  image.Width = static_cast<std::uint16_t>(Width);
  image.Height = static_cast<std::uint16_t>(Height);
  image.BitCount = static_cast<std::uint16_t>(Bpp);
  return image;
}

GroupImage PngImage(int Width, int Height, unsigned Seed) {
  GroupImage image;
  image.Data = PngImageBytes(Width, Height, Seed);
  // PNG entries store a side of 256 as 0; BitmapImage stores the side as given.
  image.Width = static_cast<std::uint16_t>(Width == 256 ? 0 : Width);
  image.Height = static_cast<std::uint16_t>(Height == 256 ? 0 : Height);
  image.BitCount = 32;
  return image;
}

// The buffer ends at the end of the last entry, and the reserved word at 0 stays zero.
Bytes GroupBytes(const IconGroup &Group, const std::vector<std::uint16_t> &ImageIds) {
  Bytes out(IconFormat::GroupEntryAt(Group.Images.size()), 0);
  PutLE(out.data() + 2, Group.Type.value_or(Group.Cursor ? 2 : 1), 2);
  PutLE(out.data() + IconFormat::CountAt,
        Group.Count.value_or(static_cast<std::uint16_t>(Group.Images.size())), 2);
  for (std::size_t i = 0; i < Group.Images.size(); ++i) {
    const GroupImage &image = Group.Images[i];
    std::uint8_t *entry = out.data() + IconFormat::GroupEntryAt(i);
    // The default size counts the 4 hot-spot bytes that IconModuleResources puts in front of each
    // cursor image.
    const std::size_t resourceSize = image.Data.size() + (Group.Cursor ? 4 : 0);
    // Cursor entries hold width and height as 16-bit words; icon entries use one byte each and
    // leave colour count and reserved at zero.
    if (Group.Cursor) {
      PutLE(entry, image.Width, 2);
      PutLE(entry + 2, image.Height, 2);
    } else {
      entry[0] = static_cast<std::uint8_t>(image.Width);
      entry[1] = static_cast<std::uint8_t>(image.Height);
    }
    PutLE(entry + 4, 1, 2);
    PutLE(entry + 6, image.BitCount, 2);
    PutLE(entry + IconFormat::EntryBytesInResAt,
          image.BytesInRes.value_or(static_cast<std::uint32_t>(resourceSize)), 4);
    PutLE(entry + IconFormat::EntryIdAt, ImageIds.at(i), 2);
  }
  return out;
}

// Icons and cursors number their images separately, and an image with its own ImageId does not
// advance the counter. An icon group of two images plus a cursor group of one gives icons 1 and 2
// and cursor 1. A Missing image keeps its ID in the group but gets no resource.
std::vector<PeResource> IconModuleResources(const std::vector<IconGroup> &Groups) {
  std::vector<PeResource> resources;
  std::uint16_t nextIcon = 1, nextCursor = 1;
  for (const IconGroup &group : Groups) {
    std::uint16_t &next = group.Cursor ? nextCursor : nextIcon;
    std::vector<std::uint16_t> ids;
    for (const GroupImage &image : group.Images) {
      const std::uint16_t id = image.ImageId.value_or(next++);
      ids.push_back(id);
      if (image.Missing)
        continue;
      Bytes data = image.Data;
      if (group.Cursor) {
        Bytes hotSpot(4);
        PutLE(hotSpot.data(), image.HotSpotX, 2);
        PutLE(hotSpot.data() + 2, image.HotSpotY, 2);
        data.insert(data.begin(), hotSpot.begin(), hotSpot.end());
      }
      resources.push_back(
          {group.Cursor ? u"1" : u"3", Number(id), group.Language, std::move(data)});
    }
    resources.push_back(
        {group.Cursor ? u"12" : u"14", group.Name, group.Language, GroupBytes(group, ids)});
  }
  return resources;
}

// Identifier 37 falls in block 2, stored under name "3" at slot 37 - 32 = 5. Each slot is a 16-bit
// length then UTF-16LE units, and absent identifiers have length 0.
std::vector<PeResource> StringTables(const std::map<unsigned, std::u16string> &Strings,
                                     std::uint16_t Language) {
  std::set<unsigned> blocks;
  for (const auto &entry : Strings)
    blocks.insert(entry.first / 16);
  std::vector<PeResource> resources;
  for (unsigned block : blocks) {
    Bytes data;
    for (unsigned id = block * 16; id < block * 16 + 16; ++id) {
      const auto found = Strings.find(id);
      const std::u16string text = found == Strings.end() ? u"" : found->second;
      data.push_back(static_cast<std::uint8_t>(text.size()));
      data.push_back(static_cast<std::uint8_t>(text.size() >> 8));
      for (char16_t c : text) {
        data.push_back(static_cast<std::uint8_t>(c));
        data.push_back(static_cast<std::uint8_t>(c >> 8));
      }
    }
    resources.push_back({u"6", Number(block + 1), Language, std::move(data)});
  }
  return resources;
}

Bytes IconModule(const std::vector<IconGroup> &Groups, const PeOptions &Options,
                 std::vector<PeResource> More) {
  // The group resources come first, then More in its own order.
  std::vector<PeResource> resources = IconModuleResources(Groups);
  resources.insert(resources.end(), More.begin(), More.end());
  return BuildPe(resources, Options);
}

} // namespace glyx::test
