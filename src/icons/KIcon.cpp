// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/KIcon.h"

#include "icons/IconFormat.h"

#include "icons/IconImage.h"
#include "platform/gdi/BitmapInfo.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSection.h"
#include "platform/graphics/PngStream.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace glyx {

namespace {

// Stores Value in Field; true when it differed.
template <class T> bool StoreIfChanged(T &Field, T Value) {
  if (Field == Value)
    return false;
  Field = Value;
  return true;
}

[[noreturn]] void InvalidIconFormat() {
  throw Exception("Invalid icon format");
}

bool StartsWithPngSignature(TStream &Stream, std::int64_t Start, std::uint64_t Offset,
                            std::uint64_t Available) {
  constexpr std::size_t signatureSize = PngSignature.size();
  if (Offset >= Available || Available - Offset < signatureSize)
    return false;
  return IconFormat::HasPngSignature(
      IconFormat::ReadStreamRange(Stream, Start, Offset, signatureSize));
}

// A bitmap image: header, colour table, colour pixels and AND mask. Width, height and depth
// come from its own header, whatever the directory says. The header is checked against the
// image's byte count before the image is read. The walk has checked the image's place.
void ReadBitmapImage(TStream &Stream, std::int64_t Start, HDC DC, TKIconImage &Image) {
  const std::uint64_t offset = static_cast<std::uint32_t>(Image.Offset);
  const std::uint64_t size = static_cast<std::uint32_t>(Image.BytesInRes);
  CheckBitmapImageSize(
      IconFormat::ReadStreamRange(Stream, Start, offset,
                                  std::min<std::uint64_t>(size, BitmapInfoHeaderSize)),
      Image);
  ReadBitmapImageData(IconFormat::ReadStreamRange(Stream, Start, offset, size), DC, Image);
  Image.iXOR->bmiHeader.biSizeImage = 0;
}

// The directory entry of an image of Size bytes at Offset.
void WriteDirEntry(ByteWriter &Out, const TKIconImage &Image, bool Cursor, std::uint32_t Size,
                   std::uint32_t Offset) {
  // Sides are stored modulo 256 (256 as 0). A cursor image keeps its hot spot whatever its
  // storage: readers take the hot spot of a PNG image from the entry too.
  const bool hotSpot = Cursor;
  IconFormat::DirectoryEntry entry;
  entry.Width = static_cast<std::uint8_t>(Image.Width);
  entry.Height = static_cast<std::uint8_t>(Image.Height);
  entry.Colors = static_cast<std::uint8_t>(PaletteSize(Image.Bpp));
  entry.Planes = hotSpot ? static_cast<std::uint16_t>(Image.HotSpot.X) : 1;
  entry.BitCount = static_cast<std::uint16_t>(hotSpot ? Image.HotSpot.Y : Image.Bpp);
  entry.BytesInRes = Size;
  entry.Offset = Offset;
  IconFormat::WriteDirectoryEntry(Out, entry);
}

// The bytes a bitmap image takes in a file.
std::uint32_t BitmapImageSize(const TKIconImage &Image) {
  return static_cast<std::uint32_t>(Image.iXORSize + Image.pXORSize + Image.pANDSize);
}

void WriteBitmapImage(ByteWriter &Out, const TKIconImage &Image) {
  // The stored header counts the colour part and the mask in its height.
  BITMAPINFO stored = *Image.iXOR;
  stored.bmiHeader.biHeight =
      static_cast<std::int32_t>(std::int64_t{stored.bmiHeader.biHeight} * 2);
  const std::vector<std::uint8_t> header = BitmapInfoBytes(stored);
  Out.Bytes(std::span(header).first(static_cast<std::size_t>(Image.iXORSize)));
  Out.Bytes({Image.pXOR, static_cast<std::size_t>(Image.pXORSize)});
  Out.Bytes({Image.pAND, static_cast<std::size_t>(Image.pANDSize)});
}

} // namespace

// ---- Size helpers

std::int64_t RowBytes(std::int64_t Width, std::int64_t Bpp) {
  return (Width * Bpp + 31) / 32 * 4;
}

std::int64_t BitmapBytes(std::int64_t Width, std::int64_t Bpp, std::int64_t Height) {
  std::int64_t bytes = 0;
  if (__builtin_mul_overflow(RowBytes(Width, Bpp), Height, &bytes))
    return std::numeric_limits<std::int64_t>::max();
  return bytes;
}

int PaletteSize(int Bpp) {
  return Bpp >= 0 && Bpp <= 8 ? 1 << Bpp : 0;
}

BITMAPINFO FillMaskInfo(int Width, int Height) {
  BITMAPINFO info;
  info.bmiHeader.biSize = BitmapInfoHeaderSize;
  info.bmiHeader.biWidth = Width;
  info.bmiHeader.biHeight = Height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 1;
  info.bmiColors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  return info;
}

// ---- Life

TKIcon::TKIcon() {
  FCreating = true;
  SetTransparent(true);
  FCreating = false;
  SetDescription("Icons");
  SetFileFilter("*.ico");
  Clear();
}

TKIcon::~TKIcon() {
  Clear();
}

void TKIcon::Clear() {
  FIconData.clear();
  UpdateMetrics();
}

void TKIcon::Changed() {
  UpdateMetrics();
  TKGraphic::Changed();
}

void TKIcon::SetTransparent(bool Value) {
  if (FCreating)
    TKGraphic::SetTransparent(Value);
}

// ---- Choosing the current image

void TKIcon::UpdateMetrics() {
  FBpp = 0;
  FMaxWidth = 0;
  FMaxHeight = 0;
  if (FIconData.empty()) {
    FCurrentIndex = -1;
    return;
  }
  {
    ScreenDC dc;
    FBpp = GetDeviceCaps(dc.Handle(), PLANES) * GetDeviceCaps(dc.Handle(), BITSPIXEL);
  }

  for (std::size_t i = 0; i < FIconData.size(); ++i) {
    const TKIconImage &image = FIconData[i];
    const int gap = i > 0 ? FSpacing : 0;
    if (FDisplayAll && FDisplayHorz) {
      FMaxWidth += gap + image.Width;
      FMaxHeight = std::max(FMaxHeight, image.Height);
    } else if (FDisplayAll) {
      FMaxWidth = std::max(FMaxWidth, image.Width);
      FMaxHeight += gap + image.Height;
    } else {
      FMaxWidth = std::max(FMaxWidth, image.Width);
      FMaxHeight = std::max(FMaxHeight, image.Height);
    }
  }

  if (!FOptimalIcon || FIconData.size() < 2) {
    if (!ValidIndex(FCurrentIndex))
      FCurrentIndex = 0;
    return;
  }

  // An image larger than requested costs OverSizeWeight per extra pixel (rounded half to even),
  // a smaller one 1 per missing pixel. Images deeper than the display, or shallower than the
  // deepest one seen so far, are skipped; a later image wins a tie.
  const auto cost = [this](std::int64_t Missing) -> std::int64_t {
    if (Missing >= 0)
      return Missing;
    const double penalty = std::nearbyint(double(-Missing) * double(FOverSizeWeight));
    if (!(penalty < 4e18)) // also NaN: never preferred
      return std::numeric_limits<std::int64_t>::max() / 4;
    return static_cast<std::int64_t>(penalty);
  };
  FCurrentIndex = 0;
  int floor = FIconData[0].Bpp;
  std::int64_t best = std::numeric_limits<std::int32_t>::max();
  for (std::size_t j = 0; j < FIconData.size(); ++j) {
    const TKIconImage &image = FIconData[j];
    if (image.Bpp > FBpp || image.Bpp < floor)
      continue;
    floor = image.Bpp;
    const std::int64_t score = cost(std::int64_t{FRequestedSize.Width} - image.Width) +
                               cost(std::int64_t{FRequestedSize.Height} - image.Height);
    if (score <= best) {
      best = score;
      FCurrentIndex = static_cast<int>(j);
    }
  }
}

// ---- Images

void TKIcon::Delete(int Index) {
  if (!ValidIndex(Index))
    return;
  FIconData.erase(FIconData.begin() + Index);
  Changed();
}

TKIconData TKIcon::GetIconData(int Index) const {
  if (!ValidIndex(Index))
    return {};
  const TKIconImage &image = FIconData[Index];
  return TKIconData{{image},
                    image.hXOR.Get(),
                    image.hAND.Get(),
                    image.PNG != nullptr,
                    image.PNG ? image.PNG->DecodedOrNone() : nullptr};
}

TKIconImageInfo TKIcon::ImageInfo(int Index) const {
  if (!ValidIndex(Index))
    return {};
  const TKIconImage &image = FIconData[Index];
  return {image.Width,      image.Height,  image.Bpp,
          image.BytesInRes, image.HotSpot, image.PNG != nullptr};
}

void TKIcon::DecodeImage(int Index) const {
  if (ValidIndex(Index) && FIconData[Index].PNG)
    FIconData[Index].PNG->Decoded();
}

TKIconDimension TKIcon::Dimensions(int Index) const {
  if (!ValidIndex(Index))
    return {};
  return {FIconData[Index].Width, FIconData[Index].Height};
}

TPoint TKIcon::HotSpot(int Index) const {
  return ValidIndex(Index) ? FIconData[Index].HotSpot : TPoint{};
}

void TKIcon::SetHotSpot(int Index, TPoint Value) {
  if (!ValidIndex(Index) || FIconData[Index].HotSpot == Value)
    return;
  FIconData[Index].HotSpot = Value;
  Changed();
}

TKIconHandles TKIcon::Handles(int Index) const {
  if (!ValidIndex(Index))
    return {};
  return {FIconData[Index].hXOR.Get(), FIconData[Index].hAND.Get()};
}

int TKIcon::GetWidth() const {
  if (FDisplayAll && !FIconData.empty())
    return FMaxWidth;
  return Widths(FCurrentIndex);
}

int TKIcon::GetHeight() const {
  if (FDisplayAll && !FIconData.empty())
    return FMaxHeight;
  return Heights(FCurrentIndex);
}

// ---- Setters

void TKIcon::SetCurrentIndex(int Value) {
  if (!ValidIndex(Value) || Value == FCurrentIndex)
    return;
  FCurrentIndex = Value;
  Changed();
}

void TKIcon::SetDisplayAll(bool Value) {
  if (StoreIfChanged(FDisplayAll, Value))
    Changed();
}
void TKIcon::SetDisplayHorz(bool Value) {
  if (StoreIfChanged(FDisplayHorz, Value))
    Changed();
}
void TKIcon::SetIconDrawStyle(TKIconDrawStyle Value) {
  if (StoreIfChanged(FIconDrawStyle, Value))
    Changed();
}
void TKIcon::SetOptimalIcon(bool Value) {
  if (StoreIfChanged(FOptimalIcon, Value))
    Changed();
}
void TKIcon::SetOverSizeWeight(float Value) {
  if (StoreIfChanged(FOverSizeWeight, Value)) // a NaN never equals the stored value
    Changed();
}
void TKIcon::SetSpacing(int Value) {
  if (StoreIfChanged(FSpacing, Value))
    Changed();
}
void TKIcon::SetStretchEnabled(bool Value) {
  if (StoreIfChanged(FStretchEnabled, Value))
    Changed();
}

void TKIcon::SetRequestedSize(TKIconDimension Value) {
  if (Value.Width <= 0 || Value.Height <= 0)
    return;
  FRequestedSize = Value;
  Changed();
}

void TKIcon::SetInHandleBpp(int Value) {
  if (Value == 0 || Value == 1 || Value == 4 || Value == 8 || Value == 32)
    FInHandleBpp = Value;
}

// ---- Reading and writing

void TKIcon::LoadFromStream(TStream &Stream) {
  ScreenDC dc;
  Clear();
  const std::int64_t start = Stream.GetPosition();
  const std::uint64_t available =
      static_cast<std::uint64_t>(std::max<std::int64_t>(0, Stream.GetSize() - start));

  // Header and directory, checked against the stream before anything is allocated; images may
  // share their bytes, and an image without bytes is left to the image reader to refuse.
  const std::vector<std::uint8_t> head = IconFormat::IconDirectoryWalk::ReadHead(Stream);
  // A PNG image that runs past the end fails as copying it would, with the stream's error.
  const auto fault = [&](IconFormat::WalkFault Fault, std::size_t Index) {
    if (Fault == IconFormat::WalkFault::ImageOutside) {
      ByteReader entry(head, InvalidIconFormat,
                       IconFormat::DirectoryEntryAt(Index) + IconFormat::EntryOffsetAt);
      if (StartsWithPngSignature(Stream, start, entry.U32(), available))
        throw EReadError();
    }
    InvalidIconFormat();
  };
  IconFormat::IconDirectoryWalk walk(head, available, {.SharedBytes = true, .ZeroSizes = true},
                                     fault);
  const std::size_t count = walk.Count();

  // The images are read into records of their own and move into the container when whole;
  // the record of a failing image stays empty.
  FCursor = walk.FileHeader().Type == IconFormat::TypeCursor;
  FIconData.resize(count);
  std::uint64_t end = IconFormat::DirectoryEntryAt(count);
  // Entries that point at the same PNG bytes share them, and so decode them once.
  std::map<std::pair<std::int32_t, std::int32_t>, std::shared_ptr<TStoredPng>> pngs;
  for (std::size_t i = 0; i < count; ++i) {
    const IconFormat::DirectoryEntry entry = walk.Entry(i);
    TKIconImage image;
    image.Width = IconFormat::FullSide(entry.Width);
    image.Height = IconFormat::FullSide(entry.Height);
    if (FCursor)
      image.HotSpot = {entry.Planes, entry.BitCount};
    image.Bpp = entry.BitCount;
    image.BytesInRes = static_cast<std::int32_t>(entry.BytesInRes);
    image.Offset = static_cast<std::int32_t>(entry.Offset);
    if (StartsWithPngSignature(Stream, start, entry.Offset, available)) {
      ReadPngImageData(IconFormat::ReadStreamRange(Stream, start, entry.Offset, entry.BytesInRes),
                       image);
      image.PNG = pngs.emplace(std::pair{image.Offset, image.BytesInRes}, image.PNG).first->second;
    } else {
      ReadBitmapImage(Stream, start, dc.Handle(), image);
    }
    end = std::max<std::uint64_t>(end, std::uint64_t{entry.Offset} + entry.BytesInRes);
    FIconData[i] = std::move(image);
  }
  Stream.SetPosition(start + static_cast<std::int64_t>(end));
  Changed();
}

void TKIcon::WriteIconStream(TStream &Stream) const {
  // Records left empty by a failed load are not written.
  std::vector<const TKIconImage *> written;
  for (const TKIconImage &image : FIconData)
    if (image.iXOR || image.PNG)
      written.push_back(&image);

  // The whole icon is built in memory and written in one go.
  ByteWriter out;
  IconFormat::WriteHeader(out, {FCursor ? IconFormat::TypeCursor : IconFormat::TypeIcon,
                                static_cast<std::uint16_t>(written.size())});
  auto offset = static_cast<std::uint32_t>(IconFormat::FileHeaderSize +
                                           IconFormat::DirectoryEntrySize * written.size());
  for (const TKIconImage *image : written) {
    // A PNG image without a stream yet is encoded here, once.
    const auto size = image->PNG ? static_cast<std::uint32_t>(image->PNG->Encoded().size())
                                 : BitmapImageSize(*image);
    WriteDirEntry(out, *image, FCursor, size, offset);
    offset += size;
  }
  out.Reserve(offset); // the whole icon: the images follow the directory
  for (const TKIconImage *image : written) {
    if (image->PNG)
      out.Bytes(image->PNG->Stream());
    else
      WriteBitmapImage(out, *image);
  }
  Stream.WriteBuffer(out.Data().data(), static_cast<std::int64_t>(out.Size()));
}

void TKIcon::SaveToStream(TStream &Stream) {
  if (FIconData.empty())
    return;
  WriteIconStream(Stream);
  for (TKIconImage &image : FIconData)
    if (image.PNG)
      image.BytesInRes = static_cast<std::int32_t>(image.PNG->Stream().size());
}

void TKIcon::Assign(const TGraphic *Source) {
  const auto *icon = dynamic_cast<const TKIcon *>(Source);
  if (Source && !icon) {
    TKGraphic::Assign(Source);
    return;
  }
  if (icon == this)
    return;
  Clear();
  if (!icon) {
    Changed();
    return;
  }
  FAlignStyle = icon->FAlignStyle;
  FCursor = icon->FCursor;
  FDisplayAll = icon->FDisplayAll;
  FIconDrawStyle = icon->FIconDrawStyle;
  FInHandleBpp = icon->FInHandleBpp;
  FInHandleFullAlpha = icon->FInHandleFullAlpha;
  FOptimalIcon = icon->FOptimalIcon;
  FOverSizeWeight = icon->FOverSizeWeight;
  FRequestedSize = icon->FRequestedSize;
  FSpacing = icon->FSpacing;
  FStretchEnabled = icon->FStretchEnabled;
  if (icon->Empty()) {
    Changed();
    return;
  }
  TMemoryStream stream;
  icon->WriteIconStream(stream);
  stream.SetPosition(0);
  LoadFromStream(stream);
  FCurrentIndex = icon->FCurrentIndex;
}

} // namespace glyx
