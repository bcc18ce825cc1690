// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/IconExport.h"

#include "icons/IcnsWriter.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PngStream.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace glyx {

namespace {

// A PNG image (decoded or not) or a bitmap image; not a record that a failed load left empty.
bool HasPicture(const TKIcon &Icon, int Index) {
  return Icon.ImageInfo(Index).IsPNG || Icon.Handles(Index).hXOR;
}

// An image outside the icon, or a record that a failed load left without picture, is refused.
void CheckImageIndex(const TKIcon &Icon, int Index) {
  if (Index < 0 || Index >= Icon.IconCount())
    throw Exception("Invalid image index");
  if (!HasPicture(Icon, Index))
    throw Exception("The image holds no picture");
}

// Single becomes a copy of the icon that holds only image Index, as an icon (not a cursor) that
// shows that image, so that it is written and drawn as that one image is.
void SingleImageIcon(const TKIcon &Icon, int Index, TKIcon &Single) {
  Single.Assign(&Icon);
  // The copy leaves out records without picture: the image's place among those that have one.
  int kept = 0;
  for (int i = 0; i < Index; ++i)
    kept += HasPicture(Icon, i) ? 1 : 0;
  for (int i = Single.IconCount() - 1; i >= 0; --i)
    if (i != kept)
      Single.Delete(i);
  Single.SetCursor(false);
  Single.SetDisplayAll(false);
  Single.SetOptimalIcon(false);
  Single.SetCurrentIndex(0);
}

} // namespace

std::optional<TImageFileKind> ImageFileKindOf(const std::filesystem::path &FileName) {
  std::string ext = FileName.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".ico")
    return TImageFileKind::Icon;
  if (ext == ".bmp")
    return TImageFileKind::Bitmap;
  if (ext == ".png")
    return TImageFileKind::Png;
  if (ext == ".icns")
    return TImageFileKind::AppleIcon;
  return std::nullopt;
}

std::filesystem::path IconFileName(const std::filesystem::path &ModuleName, int Index) {
  std::filesystem::path name = ModuleName.stem();
  name += "_" + std::to_string(Index) + ".ico";
  return name;
}

TKIconDimension ImageSize(const TKIcon &Icon, int Index) {
  // A PNG image's record has the size of the PNG itself.
  const TKIconImageInfo image = Icon.ImageInfo(Index);
  return {image.Width, image.Height};
}

void DrawImageOverColor(const TKIcon &Icon, int Index, TColor Background, TCanvas &Canvas) {
  CheckImageIndex(Icon, Index);
  Icon.DecodeImage(Index); // drawing would leave out a PNG image that cannot be decoded
  const TKIconDimension size = ImageSize(Icon, Index);
  const TRect rect{0, 0, size.Width, size.Height};
  Canvas.SetBrushColor(Background);
  Canvas.FillRect(rect);
  TKIcon single;
  SingleImageIcon(Icon, Index, single);
  single.SetIconDrawStyle(idsNormal);
  single.SetStretchEnabled(false);
  Canvas.Draw(0, 0, single);
}

void IconToBitmap(const TKIcon &Icon, int Index, TColor Background, TBitmap &Bitmap) {
  CheckImageIndex(Icon, Index);
  Icon.DecodeImage(Index); // before a bitmap of the image's size is made
  const TKIconDimension size = ImageSize(Icon, Index);
  Bitmap.SetPixelFormat(pf32bit);
  Bitmap.SetSize(size.Width, size.Height);
  DrawImageOverColor(Icon, Index, Background, Bitmap.Canvas());
}

TTransparentPng::TTransparentPng(const TKIcon &Icon, int Index) {
  CheckImageIndex(Icon, Index);
  if (Icon.ImageInfo(Index).IsPNG) {
    const std::span<const std::uint8_t> stored = Icon.PngStream(Index);
    FStored.assign(stored.begin(), stored.end());
  } else {
    FPixels = std::make_unique<TPngImage>();
    Icon.CopyToPng(Index, FPixels.get());
  }
}

std::vector<std::uint8_t> TTransparentPng::Encode() {
  if (FPixels)
    return FPixels->SaveToBytes();
  TPngImage decoded;
  decoded.LoadFromBytes(FStored, TPngImage::MaxIconSide);
  if (PngChunksIntact(FStored))
    return std::move(FStored);
  return decoded.SaveToBytes();
}

std::string TTransparentPng::Source() const {
  if (!FPixels)
    return "png " + std::string(FStored.begin(), FStored.end());
  const std::span<const std::uint8_t> pixels = FPixels->Pixels();
  return "rgba " + std::to_string(FPixels->Width()) + "x" + std::to_string(FPixels->Height()) +
         " " + std::string(pixels.begin(), pixels.end());
}

void WriteIconImage(const TKIcon &Icon, int Index, TImageFileKind Kind,
                    const TImageBackground &Background, TStream &Stream) {
  CheckImageIndex(Icon, Index);
  if (Kind == TImageFileKind::Icon || Kind == TImageFileKind::AppleIcon) {
    TKIcon single;
    SingleImageIcon(Icon, Index, single);
    if (Kind == TImageFileKind::Icon) {
      single.SaveToStream(Stream);
    } else {
      const std::vector<std::uint8_t> bytes = IcnsFileContents(single, false).Data;
      Stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
    return;
  }
  if (Kind == TImageFileKind::Png && Background.Transparent) {
    const std::vector<std::uint8_t> bytes = TTransparentPng(Icon, Index).Encode();
    Stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return;
  }
  TBitmap bitmap;
  IconToBitmap(Icon, Index, Background.Color, bitmap);
  // The picture is opaque: 24 bits hold all of it, and a PNG made from them is opaque too.
  bitmap.SetPixelFormat(pf24bit);
  if (Kind == TImageFileKind::Bitmap) {
    bitmap.SaveToStream(Stream);
    return;
  }
  TPngImage png;
  png.Assign(&bitmap);
  png.SaveToStream(Stream);
}

void SaveIconImage(const TKIcon &Icon, int Index, TImageFileKind Kind,
                   const TImageBackground &Background, const std::filesystem::path &FileName) {
  CheckImageIndex(Icon, Index); // before the file is touched
  WriteFileAtomically(
      FileName, [&](TStream &Stream) { WriteIconImage(Icon, Index, Kind, Background, Stream); },
      TFlush::WhenReplacing);
}

} // namespace glyx
