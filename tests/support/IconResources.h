// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Icon and cursor groups as modules store them, for the PE builder: a group resource (type 14
// or 12) whose entries point at image resources (type 3 or 1), with any field chosen freely so
// that damaged groups can be made too.
#include "support/IcoBuilder.h"
#include "support/PeBuilder.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace glyx::test {

// One entry of a group and the image it points at.
struct GroupImage {
  Bytes Data;              // image data as an icon file stores it
  std::uint16_t Width = 0; // entry values; 0 stands for 256
  std::uint16_t Height = 0;
  std::uint16_t BitCount = 0;
  std::optional<std::uint32_t> BytesInRes = {}; // default: the image resource's size
  std::optional<std::uint16_t> ImageId = {};    // default: the next free ID of the module
  bool Missing = false;                         // the entry's image resource is not added
  std::uint16_t HotSpotX = 0, HotSpotY = 0;     // in front of a cursor image
};

// The decimal text of a numeric resource ID ("5").
std::u16string Number(unsigned Value);

GroupImage BitmapImage(int Width, int Height, int Bpp, unsigned Seed = 1);
GroupImage PngImage(int Width, int Height, unsigned Seed = 1);

struct IconGroup {
  std::u16string Name; // "5" for the numeric ID 5, else a name
  std::vector<GroupImage> Images;
  bool Cursor = false;
  std::optional<std::uint16_t> Type = {};  // default: 2 for a cursor group, else 1
  std::optional<std::uint16_t> Count = {}; // default: the number of images
  std::uint16_t Language = 1033;
};

// The group resource alone, with its entries pointing at the given image IDs.
Bytes GroupBytes(const IconGroup &Group, const std::vector<std::uint16_t> &ImageIds);

// The resources of the groups: each group and its images, image IDs counted up from 1 per image
// type unless an image names its own.
std::vector<PeResource> IconModuleResources(const std::vector<IconGroup> &Groups);

// String-table resources holding the given strings by identifier: one block (resource name
// Id / 16 + 1) of 16 counted UTF-16 strings per sixteen identifiers, the others empty.
std::vector<PeResource> StringTables(const std::map<unsigned, std::u16string> &Strings,
                                     std::uint16_t Language = 1033);

// A PE file holding these groups (and any further resources).
Bytes IconModule(const std::vector<IconGroup> &Groups, const PeOptions &Options = {},
                 std::vector<PeResource> More = {});

} // namespace glyx::test
