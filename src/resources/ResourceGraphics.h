// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The graphics resources: bitmaps, icon and cursor images (types "3" and "1") and the groups
// that list them (types "14" and "12").
//
// Entry nID of a group of type T names the image resource of type T - 11 whose name is the
// decimal text of nID. The classes keep groups and images consistent: deleting a group from its
// module deletes its images, deleting an image removes it from the first group that lists it,
// and a group left without images by that goes too.
//
//   auto &group = TResourceDetails::CreateNew<TIconGroupResourceDetails>(module, 0,
//                     module.GetUniqueResourceName(u"14"));
//   group.LoadImage("app.ico"); // the file's images become image resources "n+1", "n+2", ...
#include "icons/IconFormat.h"
#include "platform/graphics/PictureFormats.h"
#include "resources/ResourceDetails.h"

#include <filesystem>

namespace glyx {

class TGraphicsResourceDetails : public TResourceDetails {
public:
  using TResourceDetails::TResourceDetails;

  int Width() const { return GetWidth(); }
  int Height() const { return GetHeight(); }
  TPixelFormat PixelFormat() const { return GetPixelFormat(); }

  // The resource as a picture.
  virtual void GetImage(TPicture &Picture) const = 0;
  // Replaces the data by the picture's graphic as it saves itself.
  virtual void SetImage(const TPicture &Image);

protected:
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual TPixelFormat GetPixelFormat() const = 0;
};

// A bitmap: a .bmp file without its 14-byte file header. Pictures of it go through the picture
// format registered for "BMP".
class TBitmapResourceDetails : public TGraphicsResourceDetails {
public:
  using TGraphicsResourceDetails::TGraphicsResourceDetails;
  static std::u16string GetBaseType() { return u"2"; }

  // Stores the bytes of a .bmp file.
  void LoadImage(const std::filesystem::path &FileName);
  void GetImage(TPicture &Picture) const override;
  void SetImage(const TPicture &Image) override;

protected:
  void FillDefaultData() override; // 128 x 96 pixels, 24 bits, all black
  int GetWidth() const override;
  int GetHeight() const override;
  TPixelFormat GetPixelFormat() const override;
  // Whether the data holds the file header too.
  virtual bool HasFileHeader() const { return false; }
};

// A whole .bmp file stored under a type of its own, recognised by its data.
class TDIBResourceDetails : public TBitmapResourceDetails {
public:
  using TBitmapResourceDetails::TBitmapResourceDetails;
  static std::u16string GetBaseType() { return u"DIB"; }
  // At least 18 bytes starting "BM", reserved words 0, and a 40-, 108- or 124-byte info header.
  static bool AcceptsData(std::span<const std::uint8_t> Data);

protected:
  void FillDefaultData() override;
  bool HasFileHeader() const override { return true; }
};

// One image of an icon or cursor: the image bytes of an icon file; a cursor's start with their
// 16-bit hot spot x and y.
class TIconCursorResourceDetails : public TGraphicsResourceDetails {
public:
  using TGraphicsResourceDetails::TGraphicsResourceDetails;

  void GetImage(TPicture &Picture) const override;
  // Stores the current image of the picture's icon or cursor.
  void SetImage(const TPicture &Image) override;
  // Leaves the first group of the module that lists the image.
  void BeforeDelete() override;

  bool IsCursor() const { return ResourceType() == u"1"; }
  // The bitmap header and what follows it.
  std::span<const std::uint8_t> BitmapBytes() const;

protected:
  // A transparent 32 x 32 image of 16 colours (a cursor's hot spot at 16, 16).
  void FillDefaultData() override;
  int GetWidth() const override;
  int GetHeight() const override; // half the header's height
  TPixelFormat GetPixelFormat() const override;
};

class TIconResourceDetails : public TIconCursorResourceDetails {
public:
  using TIconCursorResourceDetails::TIconCursorResourceDetails;
  static std::u16string GetBaseType() { return u"3"; }
};

class TCursorResourceDetails : public TIconCursorResourceDetails {
public:
  using TIconCursorResourceDetails::TIconCursorResourceDetails;
  static std::u16string GetBaseType() { return u"1"; }
};

// One entry of a group, as stored (an icon's width and height 0 stand for 256; a cursor's are
// 16-bit).
struct TIconGroupEntry {
  int Width, Height, Colors, Planes, Bits;
  std::size_t BytesInRes;
  std::uint16_t Id;
};

class TIconCursorGroupResourceDetails : public TResourceDetails {
public:
  using TResourceDetails::TResourceDetails;

  // The group's entries (idCount, limited to the entries its data holds).
  int ResourceCount() const;
  // Entry Idx; EListError out of range.
  TIconGroupEntry Entry(int Idx) const;
  // The image that entry Idx names, or null when the module lacks it.
  TIconCursorResourceDetails *GetResourceDetails(int Idx) const;
  bool Contains(const TIconCursorResourceDetails &Details) const;
  // Appends an entry for the image, described from its own header.
  void AddToGroup(const TIconCursorResourceDetails &Details);
  // Removes the image's entry; a group left empty leaves the module (and is freed), unless it
  // is deleting itself.
  void RemoveFromGroup(const TIconCursorResourceDetails &Details);

  // Replaces the group's images by those of an icon (or cursor) file. The old images leave the
  // module first; each new image becomes the next free image resource, in file order. The
  // file's errors (see TExIcon) leave the group without images.
  void LoadImage(const std::filesystem::path &FileName);
  // The same from an icon or cursor file held in a stream.
  void LoadImage(TStream &Stream);
  // The group as an icon or cursor picture; an empty group clears the picture.
  void GetImage(TPicture &Picture) const;
  // Deletes every image the group lists.
  void BeforeDelete() override;

  bool IsCursor() const { return ResourceType() == u"12"; }

protected:
  // One new default image and an entry for it.
  void FillDefaultData() override;

private:
  std::u16string ImageType() const { return IsCursor() ? u"1" : u"3"; }
  // Appends an entry and counts it.
  void AppendEntry(const IconFormat::GroupEntry &Entry);

  bool FDeleting = false;
};

class TIconGroupResourceDetails : public TIconCursorGroupResourceDetails {
public:
  using TIconCursorGroupResourceDetails::TIconCursorGroupResourceDetails;
  static std::u16string GetBaseType() { return u"14"; }
};

class TCursorGroupResourceDetails : public TIconCursorGroupResourceDetails {
public:
  using TIconCursorGroupResourceDetails::TIconCursorGroupResourceDetails;
  static std::u16string GetBaseType() { return u"12"; }
};

// Registers the classes above with the resource registry (bitmaps, DIBs, icon groups, cursor
// groups, icons, cursors) and TExIcon / TExCursor as the picture formats "ICO" ("Icons") and
// "CUR" ("Cursors"). Called through RegisterResourceClasses; the second withdraws them.
void RegisterGraphicsResourceClasses();
void UnregisterGraphicsResourceClasses();

} // namespace glyx
