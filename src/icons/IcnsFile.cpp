// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/IcnsFile.h"

#include "icons/IcnsFormat.h"
#include "icons/IconFormat.h"
#include "icons/IconOfFile.h"
#include "platform/graphics/Jpeg2000.h"
#include "platform/graphics/PngStream.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>

namespace glyx {

namespace {

using Icns::TElementType;
using Icns::TKind;
using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void InvalidIconFormat() {
  throw Exception(EmptyIconFileMessage);
}

// The data of the elements of the types in the table (images and masks), by type; the first
// element of a type counts. Others are passed over unkept, so that a file of many small elements
// costs no memory.
using TElements = std::map<std::uint32_t, std::span<const std::uint8_t>>;

// The file header, then the elements up to the length it declares or the end of the data,
// whichever comes first; an element running past that ends the walk.
TElements ReadElements(std::span<const std::uint8_t> Data) {
  ByteReader reader(Data, InvalidIconFormat);
  if (reader.U32Be() != Icns::FileType)
    InvalidIconFormat();
  const std::uint32_t declared = reader.U32Be();
  if (declared < Icns::HeaderSize)
    InvalidIconFormat();
  const std::size_t end = std::min<std::size_t>(declared, Data.size());
  TElements elements;
  while (end - reader.Offset() >= Icns::HeaderSize) {
    const std::uint32_t type = reader.U32Be();
    const std::uint32_t length = reader.U32Be();
    if (length < Icns::HeaderSize || length - Icns::HeaderSize > end - reader.Offset())
      break;
    const std::span<const std::uint8_t> data = reader.Bytes(length - Icns::HeaderSize);
    if (Icns::ElementType(type))
      elements.emplace(type, data);
  }
  return elements;
}

// One image as the icon file stores it: a PNG stream, or bitmap data; or a JPEG 2000 picture
// decoded when first needed.
struct TImage {
  int Width = 0;
  int Height = 0;
  int Bpp = 0;
  Bytes Data;
  std::shared_ptr<TStoredPng> Deferred;
};

// A classic or decoded picture before it becomes bitmap data: palette indexes and a shown flag
// per pixel for 1 to 8 bits, else RGBA; rows top-down.
struct TPixels {
  int Width = 0;
  int Height = 0;
  int Bpp = 32;
  std::vector<std::uint32_t> Palette; // 0xRRGGBB
  Bytes Indexes;
  Bytes Shown;
  Bytes Rgba;
};

// Pixels of an element type's size at Bpp bits, not filled yet.
TPixels Blank(const TElementType &Type, int Bpp) {
  TPixels pixels;
  pixels.Width = Type.Width;
  pixels.Height = Type.Height;
  pixels.Bpp = Bpp;
  return pixels;
}

std::size_t Area(const TElementType &Type) {
  return std::size_t(Type.Width) * std::size_t(Type.Height);
}

// Bitmap data as icon files store it: the header with twice the height, the colour table, the
// colour rows and the mask rows (1 for a transparent pixel), both bottom-up.
Bytes BitmapData(const TPixels &Pixels) {
  const int width = Pixels.Width, height = Pixels.Height, bpp = Pixels.Bpp;
  const auto colourRow = std::size_t(RowBytes(width, bpp));
  const auto maskRow = std::size_t(RowBytes(width, 1));
  const std::size_t pixelBytes = (colourRow + maskRow) * std::size_t(height);
  ByteWriter out;
  out.Reserve(IconFormat::BitmapHeaderSize + 4 * Pixels.Palette.size() + pixelBytes);
  out.U32(IconFormat::BitmapHeaderSize);
  out.I32(width);
  out.I32(height * 2);
  out.U16(1);
  out.U16(std::uint16_t(bpp));
  out.U32(0); // uncompressed
  out.U32(std::uint32_t(pixelBytes));
  out.Zeros(16); // resolution, colours used and important
  for (std::uint32_t colour : Pixels.Palette)
    out.U32(colour); // B, G, R, 0 in memory order
  Bytes colours(colourRow * std::size_t(height));
  Bytes mask(maskRow * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    std::uint8_t *colourLine = colours.data() + std::size_t(height - 1 - y) * colourRow;
    std::uint8_t *maskLine = mask.data() + std::size_t(height - 1 - y) * maskRow;
    for (int x = 0; x < width; ++x) {
      const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
      bool shown;
      if (bpp == 32) {
        const std::uint8_t *rgba = &Pixels.Rgba[i * 4];
        const std::uint8_t bgra[] = {rgba[2], rgba[1], rgba[0], rgba[3]};
        std::memcpy(colourLine + std::size_t(x) * 4, bgra, 4);
        shown = rgba[3] != 0;
      } else {
        const int perByte = 8 / bpp;
        const int shift = 8 - bpp * (x % perByte + 1);
        colourLine[x / perByte] |= std::uint8_t(Pixels.Indexes[i] << shift);
        shown = Pixels.Shown[i] != 0;
      }
      if (!shown)
        maskLine[x / 8] |= std::uint8_t(0x80 >> (x % 8));
    }
  }
  out.Bytes(colours);
  out.Bytes(mask);
  return std::move(out).Take();
}

bool Bit(std::span<const std::uint8_t> Bits, std::size_t Index) {
  return (Bits[Index / 8] >> (7 - Index % 8)) & 1;
}

// The 1-bit mask of an element's size (ICN# for 32 x 32, ...) when the file has it.
std::optional<std::span<const std::uint8_t>> MonoMask(const TElements &Elements,
                                                      const TElementType &Type) {
  const std::size_t bytes = Area(Type) / 8;
  for (const auto &[code, data] : Elements) {
    const auto other = Icns::ElementType(code);
    if (other && other->Kind == TKind::Mono && other->Masked && other->Width == Type.Width &&
        other->Height == Type.Height && data.size() >= 2 * bytes)
      return data.subspan(bytes, bytes);
  }
  return std::nullopt;
}

// A 1-bit image: where the mask hides a black pixel the screen is inverted, as on the Mac, which
// in a bitmap icon is a white colour pixel under a transparent mask pixel.
std::optional<TPixels> ReadMono(std::span<const std::uint8_t> Data, const TElementType &Type) {
  const std::size_t area = Area(Type);
  if (Data.size() < area / 8 * (Type.Masked ? 2 : 1))
    return std::nullopt;
  TPixels pixels = Blank(Type, 1);
  pixels.Palette = {0x000000, 0xFFFFFF};
  pixels.Indexes.resize(area);
  pixels.Shown.resize(area);
  for (std::size_t i = 0; i < area; ++i) {
    const bool black = Bit(Data, i);
    const bool shown = !Type.Masked || Bit(Data.subspan(area / 8), i);
    pixels.Indexes[i] = shown ? !black : black;
    pixels.Shown[i] = shown;
  }
  return pixels;
}

// A 4- or 8-bit image in the system palette; pixels outside its mask are black, which a
// transparent mask pixel leaves unseen.
std::optional<TPixels> ReadIndexed(const TElements &Elements, std::span<const std::uint8_t> Data,
                                   const TElementType &Type) {
  const int bpp = Type.Kind == TKind::Indexed4 ? 4 : 8;
  const std::size_t area = Area(Type);
  if (Data.size() < area * std::size_t(bpp) / 8)
    return std::nullopt;
  TPixels pixels = Blank(Type, bpp);
  if (bpp == 4)
    pixels.Palette.assign(Icns::Palette4().begin(), Icns::Palette4().end());
  else
    pixels.Palette.assign(Icns::Palette8().begin(), Icns::Palette8().end());
  const std::uint8_t black = bpp == 4 ? 15 : 255;
  const auto mask = MonoMask(Elements, Type);
  pixels.Indexes.resize(area);
  pixels.Shown.resize(area);
  for (std::size_t i = 0; i < area; ++i) {
    const std::uint8_t index = bpp == 8 ? Data[i] : (Data[i / 2] >> (i % 2 ? 0 : 4)) & 15;
    const bool shown = !mask || Bit(*mask, i);
    pixels.Indexes[i] = shown ? index : black;
    pixels.Shown[i] = shown;
  }
  return pixels;
}

// Channels run-length coded one after the other into the RGBA bytes (channel 0 red ... 3 alpha).
bool ReadPlanes(std::span<const std::uint8_t> Data, std::size_t Area,
                std::initializer_list<int> Channels, Bytes &Rgba) {
  Bytes plane(Area);
  for (int channel : Channels) {
    const auto used = Icns::UnpackRuns(Data, plane);
    if (!used)
      return false;
    Data = Data.subspan(*used);
    for (std::size_t i = 0; i < Area; ++i)
      Rgba[i * 4 + std::size_t(channel)] = plane[i];
  }
  return true;
}

// Interleaved pixels of Stride bytes whose last three are red, green and blue.
void ReadInterleaved(std::span<const std::uint8_t> Data, std::size_t Stride, Bytes &Rgba) {
  for (std::size_t i = 0; i < Rgba.size() / 4; ++i)
    std::copy_n(Data.begin() + long(i * Stride + Stride - 3), 3, Rgba.begin() + long(i * 4));
}

// A 24-bit image: uncompressed when it holds four or three bytes per pixel, else run-length
// coded channel by channel; alpha from the 8-bit mask of its size, opaque without one.
std::optional<TPixels> ReadRgb(const TElements &Elements, std::span<const std::uint8_t> Data,
                               const TElementType &Type) {
  if (Type.Type == Icns::FourCC("it32")) {
    if (Data.size() < 4)
      return std::nullopt;
    Data = Data.subspan(4);
  }
  const std::size_t area = Area(Type);
  TPixels pixels = Blank(Type, 32);
  pixels.Rgba.assign(area * 4, 255);
  if (Data.size() == area * 4 || Data.size() == area * 3)
    ReadInterleaved(Data, Data.size() / area, pixels.Rgba);
  else if (!ReadPlanes(Data, area, {0, 1, 2}, pixels.Rgba))
    return std::nullopt;
  for (const auto &[code, mask] : Elements) {
    const auto other = Icns::ElementType(code);
    if (other && other->Kind == TKind::Mask8 && other->Width == Type.Width && mask.size() >= area) {
      for (std::size_t i = 0; i < area; ++i)
        pixels.Rgba[i * 4 + 3] = mask[i];
      break;
    }
  }
  return pixels;
}

// A JPEG 2000 picture whose header gives a usable size, decoded when first needed.
std::optional<TImage> DeferJpeg2000(std::span<const std::uint8_t> Data) {
  const auto size = ReadJpeg2000Size(Data);
  if (!size || size->Width > Icns::MaxSide || size->Height > Icns::MaxSide)
    return std::nullopt;
  const TPngHeader header{size->Width, size->Height, 32};
  auto decode = [stream = Bytes(Data.begin(), Data.end())] {
    return DecodeJpeg2000(stream, Icns::MaxSide);
  };
  return TImage{int(size->Width),
                int(size->Height),
                32,
                {},
                std::make_shared<TStoredPng>(header, std::move(decode))};
}

// A PNG stream is kept as it is, a JPEG 2000 picture decoded when first needed, ARGB decoded.
std::optional<TImage> ReadPicture(std::span<const std::uint8_t> Data, const TElementType &Type) {
  if (IconFormat::HasPngSignature(Data)) {
    const auto header = ReadPngHeader(Data);
    if (!header || header->Width < 1 || header->Height < 1 || header->Width > Icns::MaxSide ||
        header->Height > Icns::MaxSide)
      return std::nullopt;
    return TImage{int(header->Width), int(header->Height), header->Bpp ? header->Bpp : 32,
                  Bytes(Data.begin(), Data.end()), nullptr};
  }
  if (HasJpeg2000Signature(Data))
    return DeferJpeg2000(Data);
  const std::size_t area = Area(Type);
  TPixels pixels = Blank(Type, 32);
  pixels.Rgba.resize(area * 4);
  if (Data.size() >= 4 && std::equal(Data.begin(), Data.begin() + 4, "ARGB")) {
    if (!ReadPlanes(Data.subspan(4), area, {3, 0, 1, 2}, pixels.Rgba))
      return std::nullopt;
  } else if (Data.size() == area * 4) {
    ReadInterleaved(Data, 4, pixels.Rgba);
    for (std::size_t i = 0; i < area; ++i)
      pixels.Rgba[i * 4 + 3] = Data[i * 4];
  } else {
    return std::nullopt;
  }
  return TImage{pixels.Width, pixels.Height, 32, BitmapData(pixels), nullptr};
}

std::optional<TImage> ReadImage(const TElements &Elements, std::span<const std::uint8_t> Data,
                                const TElementType &Type) {
  std::optional<TPixels> pixels;
  switch (Type.Kind) {
  case TKind::Mono:
    pixels = ReadMono(Data, Type);
    break;
  case TKind::Indexed4:
  case TKind::Indexed8:
    pixels = ReadIndexed(Elements, Data, Type);
    break;
  case TKind::Rgb:
    pixels = ReadRgb(Elements, Data, Type);
    break;
  case TKind::Picture:
    return ReadPicture(Data, Type);
  case TKind::Mask8:
    break;
  }
  if (!pixels)
    return std::nullopt;
  return TImage{pixels->Width, pixels->Height, pixels->Bpp, BitmapData(*pixels), nullptr};
}

bool HoldsImage(std::uint32_t Code) {
  const auto type = Icns::ElementType(Code);
  return type && type->Kind != TKind::Mask8;
}

// An icon file of the images: header, directory, then the images in directory order.
Bytes IconFileOf(const std::vector<TImage> &Images) {
  ByteWriter out;
  IconFormat::WriteHeader(out, {IconFormat::TypeIcon, std::uint16_t(Images.size())});
  std::size_t offset = IconFormat::DirectoryEntryAt(Images.size());
  for (const TImage &image : Images) {
    IconFormat::DirectoryEntry entry;
    entry.Width = IconFormat::StoredSide(image.Width);
    entry.Height = IconFormat::StoredSide(image.Height);
    entry.Colors = std::uint8_t(image.Bpp < 8 ? 1 << image.Bpp : 0);
    entry.BitCount = std::uint16_t(image.Bpp);
    entry.BytesInRes = std::uint32_t(image.Data.size());
    entry.Offset = std::uint32_t(offset);
    IconFormat::WriteDirectoryEntry(out, entry);
    offset += image.Data.size();
  }
  for (const TImage &image : Images)
    out.Bytes(image.Data);
  return std::move(out).Take();
}

} // namespace

bool IsIcnsData(std::span<const std::uint8_t> Data) {
  return Data.size() >= Icns::HeaderSize &&
         (std::uint32_t(Data[0]) << 24 | std::uint32_t(Data[1]) << 16 |
          std::uint32_t(Data[2]) << 8 | Data[3]) == Icns::FileType;
}

bool IsIcnsFile(const std::filesystem::path &File) {
  TFileStream stream(File, fmOpenRead);
  std::array<std::uint8_t, Icns::HeaderSize> head{};
  return stream.Read(head.data(), head.size()) == std::int64_t(head.size()) && IsIcnsData(head);
}

int CountIcnsImages(std::span<const std::uint8_t> Data) {
  const TElements elements = ReadElements(Data);
  return int(std::count_if(elements.begin(), elements.end(),
                           [](const auto &Element) { return HoldsImage(Element.first); }));
}

void LoadIcns(TKIcon &Icon, std::span<const std::uint8_t> Data) {
  const TElements elements = ReadElements(Data);
  std::vector<TImage> stored, deferred;
  for (const auto &[code, data] : elements)
    if (HoldsImage(code))
      if (auto image = ReadImage(elements, data, *Icns::ElementType(code)))
        (image->Deferred ? deferred : stored).push_back(std::move(*image));
  for (std::vector<TImage> *images : {&stored, &deferred})
    std::stable_sort(images->begin(), images->end(), [](const TImage &A, const TImage &B) {
      return std::tie(A.Width, A.Height, A.Bpp) < std::tie(B.Width, B.Height, B.Bpp);
    });
  TMemoryStream iconFile(IconFileOf(stored));
  Icon.LoadFromStream(iconFile);
  for (TImage &image : deferred)
    Icon.AddStoredPng(std::move(image.Deferred));
}

void LoadIcnsFile(TKIcon &Icon, const std::filesystem::path &File) {
  TFileStream stream(File, fmOpenRead);
  if (std::uint64_t(stream.GetSize()) > Icns::MaxFileBytes)
    throw Exception("Icon file is too large");
  Bytes data(std::size_t(stream.GetSize()));
  stream.ReadBuffer(data.data(), std::int64_t(data.size()));
  LoadIcns(Icon, data);
}

} // namespace glyx
