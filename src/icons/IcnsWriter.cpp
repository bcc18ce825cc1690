// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "icons/IcnsWriter.h"

#include "icons/IcnsFormat.h"
#include "icons/IconExport.h"
#include "icons/IconPicture.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <string>
#include <utility>

namespace glyx {

namespace {

using Bytes = std::vector<std::uint8_t>;
using Icns::FourCC;

// Each entry names a PNG element type and the square side of the image it receives.
struct TPngElement {
  std::uint32_t Type;
  int Side;
};
// Some sides appear twice (32, 256, 512), so one image is encoded under both types.
constexpr TPngElement PngElements[] = {
    {FourCC("icp4"), 16},  {FourCC("icp5"), 32},   {FourCC("ic07"), 128}, {FourCC("ic08"), 256},
    {FourCC("ic09"), 512}, {FourCC("ic10"), 1024}, {FourCC("ic11"), 32},  {FourCC("ic12"), 64},
    {FourCC("ic13"), 256}, {FourCC("ic14"), 512}};

// Type receives the run-length coded colour of a Side x Side image, and Mask receives that image's
// 8-bit alpha.
struct TClassicElement {
  std::uint32_t Type;
  std::uint32_t Mask;
  int Side;
  bool Always; // the only element of its size: written without Classic too
};
constexpr TClassicElement ClassicElements[] = {{FourCC("is32"), FourCC("s8mk"), 16, false},
                                               {FourCC("il32"), FourCC("l8mk"), 32, false},
                                               {FourCC("ih32"), FourCC("h8mk"), 48, true},
                                               {FourCC("it32"), FourCC("t8mk"), 128, false}};

// Writes the value big-endian, as the icns header and element headers need; for example,
// 0x69636E73 becomes 69 63 6E 73.
void PutBe(Bytes &Out, std::uint32_t Value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    Out.push_back(std::uint8_t(Value >> shift));
}

struct TElement {
  std::uint32_t Type;
  Bytes Data;
};

// The deepest image of exactly Side x Side pixels; -1 when there is none.
int SquareImage(const TKIcon &Icon, int Side) {
  // The size check keeps an element from receiving an image of a different size.
  const int index = ImageForSize(Icon, Side);
  return index >= 0 && ImageSize(Icon, index) == TKIconDimension{Side, Side} ? index : -1;
}

// Red, green and blue each run-length coded, and the alpha as it is.
std::pair<Bytes, Bytes> ClassicData(const TKIcon &Icon, int Index, bool LeadingZeros) {
  TPngImage pixels;
  Icon.CopyToPng(Index, &pixels);
  const std::span<const std::uint8_t> rgba = std::as_const(pixels).Pixels();
  const std::size_t area = rgba.size() / 4;
  // Only it32 data starts with four zero bytes, matching the four bytes the reader skips for that
  // type.
  Bytes image(LeadingZeros ? 4 : 0, 0);
  Bytes plane(area);
  // Red, green and blue are packed one after another into the same vector, the order in which the
  // reader unpacks them.
  for (std::size_t channel = 0; channel < 3; ++channel) {
    for (std::size_t i = 0; i < area; ++i)
      plane[i] = rgba[i * 4 + channel];
    Icns::PackRuns(plane, image);
  }
  // The plane buffer is reused for the alpha, which stays uncoded: one byte per pixel.
  for (std::size_t i = 0; i < area; ++i)
    plane[i] = rgba[i * 4 + 3];
  return {std::move(image), std::move(plane)};
}

} // namespace

// Classic elements come first and PNG elements after them. used marks each image written at least
// once, and the images never written are reported in LeftOut.
TIcnsContents IcnsFileContents(const TKIcon &Icon, bool Classic) {
  std::vector<TElement> elements;
  std::vector<bool> used(std::size_t(Icon.IconCount()), false);
  for (const TClassicElement &element : ClassicElements)
    if (Classic || element.Always)
      if (const int index = SquareImage(Icon, element.Side); index >= 0) {
        auto [image, mask] = ClassicData(Icon, index, element.Type == FourCC("it32"));
        elements.push_back({element.Type, std::move(image)});
        elements.push_back({element.Mask, std::move(mask)});
        used[std::size_t(index)] = true;
      }
  for (const TPngElement &element : PngElements)
    if (const int index = SquareImage(Icon, element.Side); index >= 0) {
      elements.push_back({element.Type, TTransparentPng(Icon, index).Encode()});
      used[std::size_t(index)] = true;
    }
  if (elements.empty())
    throw Exception("No image of a size an Apple icon file holds (16, 32, 64, 128, 256, 512 or "
                    "1024 pixels square)");

  // Built before the TOC element is inserted, so the TOC lists every other element but not itself.
  Bytes toc;
  for (const TElement &element : elements) {
    PutBe(toc, element.Type);
    PutBe(toc, std::uint32_t(Icns::HeaderSize + element.Data.size()));
  }
  // Inserted at the front, so the TOC is the first element after the file header.
  elements.insert(elements.begin(), {Icns::TocType, std::move(toc)});
  // The count starts with the file header. For example, one element of 100 data bytes gives a TOC
  // of 8 bytes, so total = 8 + 16 + 108 = 132.
  std::size_t total = Icns::HeaderSize;
  for (const TElement &element : elements)
    total += Icns::HeaderSize + element.Data.size();

  TIcnsContents contents;
  contents.Data.reserve(total);
  PutBe(contents.Data, Icns::FileType);
  PutBe(contents.Data, std::uint32_t(total));
  for (const TElement &element : elements) {
    PutBe(contents.Data, element.Type);
    PutBe(contents.Data, std::uint32_t(Icns::HeaderSize + element.Data.size()));
    contents.Data.insert(contents.Data.end(), element.Data.begin(), element.Data.end());
  }
  for (int i = 0; i < Icon.IconCount(); ++i)
    if (!used[std::size_t(i)])
      contents.LeftOut.push_back(i);
  return contents;
}

TIcnsContents SaveIcnsFile(const TKIcon &Icon, const std::filesystem::path &File, bool Classic) {
  // Everything is built in memory first, so when no image fits, the exception is thrown before
  // WriteFileAtomically is called. The contents are returned so the caller sees LeftOut.
  TIcnsContents contents = IcnsFileContents(Icon, Classic);
  WriteFileAtomically(
      File,
      [&](TStream &Stream) {
        Stream.WriteBuffer(contents.Data.data(), std::int64_t(contents.Data.size()));
      },
      TFlush::WhenReplacing);
  return contents;
}

} // namespace glyx
