// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Apple icon files read into the container: every element type from small fixtures made here,
// the elements without images skipped, damaged elements and files; and the writer's files read
// back.
#include "icons/IcnsFile.h"
#include "icons/IcnsFormat.h"
#include "icons/IcnsWriter.h"
#include "icons/KIcon.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "support/ExpectError.h"
#include "support/IcoBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace glyx {
namespace {

using test::Bytes;

void PutBe(Bytes &Out, std::uint32_t Value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    Out.push_back(std::uint8_t(Value >> shift));
}

struct Element {
  std::string Type;
  Bytes Data;
};

Bytes IcnsOf(const std::vector<Element> &Elements) {
  Bytes body;
  for (const Element &element : Elements) {
    for (char c : element.Type)
      body.push_back(std::uint8_t(c));
    PutBe(body, std::uint32_t(8 + element.Data.size()));
    body.insert(body.end(), element.Data.begin(), element.Data.end());
  }
  Bytes file;
  PutBe(file, Icns::FileType);
  PutBe(file, std::uint32_t(8 + body.size()));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

using Rgba = std::array<std::uint8_t, 4>;

Rgba PixelOf(const TKIcon &Icon, int Index, int X, int Y) {
  TPngImage picture;
  Icon.CopyToPng(Index, &picture);
  const std::uint8_t *p = std::as_const(picture).ScanLine(Y) + X * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Bits of Side x Rows pixels, every pixel on where On(x, y) holds.
template <class Fn> Bytes Bits(int Width, int Height, Fn On) {
  Bytes bits(std::size_t(Width * Height / 8));
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (On(x, y))
        bits[std::size_t(y * Width + x) / 8] |= std::uint8_t(0x80 >> (x % 8));
  return bits;
}

Bytes Concat(Bytes A, const Bytes &B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

Bytes Packed(const std::vector<Bytes> &Planes) {
  Bytes out;
  for (const Bytes &plane : Planes)
    Icns::PackRuns(plane, out);
  return out;
}

Rgba Opaque(std::uint32_t Rgb) {
  return {std::uint8_t(Rgb >> 16), std::uint8_t(Rgb >> 8), std::uint8_t(Rgb), 255};
}
const Rgba Clear = {0, 0, 0, 0};

TEST(IcnsFile, EveryElementTypeGivesItsImage) {
  // Black in the left half, the mask showing the top half only.
  const auto leftBlack = [](int W, int H) {
    return Bits(W, H, [&](int x, int) { return x < W / 2; });
  };
  const auto topMask = [](int W, int H) {
    return Bits(W, H, [&](int, int y) { return y < H / 2; });
  };
  const auto mono = [&](int W, int H) { return Concat(leftBlack(W, H), topMask(W, H)); };
  const auto plane = [](int W, int H, std::uint8_t V) { return Bytes(std::size_t(W * H), V); };
  const auto argb = [](int Side) {
    Bytes raw;
    for (int i = 0; i < Side * Side; ++i)
      raw.insert(raw.end(), {200, 10, 20, 30});
    return raw;
  };
  struct Case {
    std::vector<Element> Elements;
    int Width, Height, Bpp;
    int X, Y; // a pixel to check, and its value
    Rgba Expected;
  };
  const Case cases[] = {
      {{{"ICON", leftBlack(32, 32)}}, 32, 32, 1, 0, 31, Opaque(0)},
      {{{"ICON", leftBlack(32, 32)}}, 32, 32, 1, 31, 31, Opaque(0xFFFFFF)},
      {{{"ICN#", mono(32, 32)}}, 32, 32, 1, 0, 0, Opaque(0)},
      {{{"ICN#", mono(32, 32)}}, 32, 32, 1, 31, 31, Clear},
      {{{"ics#", mono(16, 16)}}, 16, 16, 1, 15, 0, Opaque(0xFFFFFF)},
      {{{"icm#", mono(16, 12)}}, 16, 12, 1, 0, 0, Opaque(0)},
      {{{"ich#", mono(48, 48)}}, 48, 48, 1, 0, 47, Clear},
      // Colour images take the palette and the 1-bit mask of their size.
      {{{"icl4", plane(32, 32 / 2, 0x33)}, {"ICN#", mono(32, 32)}},
       32,
       32,
       4,
       5,
       5,
       Opaque(0xDD0806)},
      {{{"icl4", plane(32, 32 / 2, 0x33)}, {"ICN#", mono(32, 32)}}, 32, 32, 4, 5, 20, Clear},
      {{{"ics4", plane(16, 8, 0x77)}}, 16, 16, 4, 3, 3, Opaque(0x02ABEA)},
      {{{"icm4", plane(16, 6, 0x99)}}, 16, 12, 4, 0, 11, Opaque(0x006411)},
      {{{"ich4", plane(48, 24, 0xCC)}}, 48, 48, 4, 0, 0, Opaque(0xC0C0C0)},
      {{{"icl8", plane(32, 32, 0)}, {"ICN#", mono(32, 32)}}, 32, 32, 8, 0, 0, Opaque(0xFFFFFF)},
      {{{"ics8", plane(16, 16, 215)}}, 16, 16, 8, 0, 0, Opaque(0xEE0000)},
      {{{"icm8", plane(16, 12, 36)}}, 16, 12, 8, 0, 0, Opaque(0xCCFFFF)},
      {{{"ich8", plane(48, 48, 254)}}, 48, 48, 8, 0, 0, Opaque(0x111111)},
      {{{"ich8", plane(48, 48, 250)}}, 48, 48, 8, 0, 0, Opaque(0x777777)},
      // 24-bit images, run-length coded or not, with and without their masks.
      {{{"is32", Packed({plane(16, 16, 1), plane(16, 16, 2), plane(16, 16, 3)})},
        {"s8mk", plane(16, 16, 99)}},
       16,
       16,
       32,
       7,
       7,
       {1, 2, 3, 99}},
      {{{"il32", Concat(Packed({plane(32, 32, 9), plane(32, 32, 8)}), Packed({plane(32, 32, 7)}))}},
       32,
       32,
       32,
       31,
       0,
       {9, 8, 7, 255}},
      {{{"ih32", argb(48)}, {"h8mk", plane(48, 48, 128)}}, 48, 48, 32, 3, 3, {10, 20, 30, 128}},
      {{{"it32", Concat({0, 0, 0, 0},
                        Packed({plane(128, 128, 4), plane(128, 128, 5), plane(128, 128, 6)}))},
        {"t8mk", plane(128, 128, 255)}},
       128,
       128,
       32,
       100,
       100,
       {4, 5, 6, 255}},
      // ARGB, run-length coded after its tag or uncompressed.
      {{{"ic04", Concat({'A', 'R', 'G', 'B'}, Packed({plane(16, 16, 50), plane(16, 16, 60),
                                                      plane(16, 16, 70), plane(16, 16, 80)}))}},
       16,
       16,
       32,
       2,
       2,
       {60, 70, 80, 50}},
      {{{"ic05", argb(32)}}, 32, 32, 32, 1, 1, {10, 20, 30, 200}},
      {{{"icsb", argb(18)}}, 18, 18, 32, 17, 17, {10, 20, 30, 200}},
      // PNG elements keep their own size, as do the double-density ones.
      {{{"ic07", test::PngImageBytes(128, 128, 2)}},
       128,
       128,
       32,
       0,
       0,
       {0, 0, std::uint8_t(test::PngImagePixels(128, 128, 2)[2]), 0}},
      {{{"ic13", test::PngImageBytes(256, 256, 2)}},
       256,
       256,
       32,
       255,
       255,
       {255, 255, std::uint8_t(test::PngImagePixels(256, 256, 2)[(256 * 256 - 1) * 4 + 2]), 255}},
      {{{"icp4", test::PngImageBytes(16, 16, 1)}},
       16,
       16,
       32,
       15,
       0,
       {255, 0, std::uint8_t(test::PngImagePixels(16, 16, 1)[15 * 4 + 2]), 127}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Elements[0].Type + " at " + std::to_string(c.X) + "," + std::to_string(c.Y));
    TKIcon icon;
    LoadIcns(icon, IcnsOf(c.Elements));
    // The element is the deepest image; a 1-bit mask of its size is an image of its own, an 8-bit
    // one is not.
    ASSERT_EQ(icon.IconCount(), int(c.Elements.size() - (c.Elements.back().Type.ends_with("mk"))));
    const int index = icon.IconCount() - 1;
    EXPECT_EQ(icon.Dimensions(index), (TKIconDimension{c.Width, c.Height}));
    EXPECT_EQ(icon.ImageInfo(index).Bpp, c.Bpp);
    const Rgba got = PixelOf(icon, index, c.X, c.Y);
    if (c.Expected[3] == 0)
      EXPECT_EQ(got[3], 0);
    else
      EXPECT_EQ(got, c.Expected);
  }
}

TEST(IcnsFile, ElementsWithoutImagesAndDamagedOnesAreLeftOut) {
  const Bytes png = test::PngImageBytes(32, 32, 1);
  const Bytes file = IcnsOf({{"TOC ", Bytes(16, 1)},
                             {"icnV", {0, 0, 0, 1}},
                             {"name", {'a'}},
                             {"info", Bytes(40, 7)},
                             {"zzzz", Bytes(9, 9)},
                             {"ic08", test::PngImageBytes(256, 256, 3)},
                             {"is32", {0x80}},           // a run without its byte
                             {"il32", Bytes(100, 0x7F)}, // literals running past the data
                             {"ic09", {1, 2, 3}},        // neither PNG, JPEG 2000 nor ARGB
                             {"ic12", {0xFF, 0x4F, 0xFF, 0x51, 0}}, // a broken codestream
                             {"icp5", png}});
  TKIcon icon;
  LoadIcns(icon, file);
  ASSERT_EQ(icon.IconCount(), 2);
  EXPECT_EQ(icon.Dimensions(0), (TKIconDimension{32, 32})); // ordered by size
  EXPECT_EQ(icon.Dimensions(1), (TKIconDimension{256, 256}));
  EXPECT_EQ(CountIcnsImages(file), 6); // counted from the headers alone

  // An element running past the end ends the file; those before it stay.
  Bytes truncated = IcnsOf({{"icp5", png}, {"ic07", test::PngImageBytes(128, 128)}});
  truncated.resize(truncated.size() - 10);
  LoadIcns(icon, truncated);
  EXPECT_EQ(icon.IconCount(), 1);

  // A header that is no .icns, or one shorter than itself, is no icon file.
  for (Bytes bad : {Bytes{'i', 'c', 'n', 'x', 0, 0, 0, 8}, Bytes{'i', 'c', 'n', 's', 0, 0, 0, 4},
                    Bytes{'i', 'c', 'n'}})
    test::ExpectError(
        [&] {
          TKIcon icon;
          LoadIcns(icon, bad);
        },
        "Invalid icon format");
}

// A JPEG 2000 element is sized from its header and decoded only when its pixels are wanted, so
// a damaged one fails then, as a damaged PNG does.
TEST(IcnsFile, JpegTwoThousandIsDecodedWhenFirstNeeded) {
  const Bytes file = ReadFileBytes(std::filesystem::path(GLYX_SOURCE_DIR) /
                                   "fuzz/corpus/IcnsReader/jpeg2000-and-png.icns");
  TKIcon icon;
  LoadIcns(icon, file);
  ASSERT_EQ(icon.IconCount(), 2);
  EXPECT_EQ(icon.Dimensions(1), (TKIconDimension{32, 32})); // ic12, after the PNG icp4
  EXPECT_TRUE(icon.ImageInfo(1).IsPNG);
  icon.DecodeImage(1);
  EXPECT_GT(PixelOf(icon, 1, 16, 16)[3], 0);

  // Its picture cut short after the header (the element comes first in the file).
  const Bytes cut(file.begin() + 16, file.begin() + 16 + 400);
  TKIcon broken;
  LoadIcns(broken, IcnsOf({{"ic12", cut}}));
  ASSERT_EQ(broken.IconCount(), 1);
  EXPECT_EQ(broken.Dimensions(0), (TKIconDimension{32, 32}));
  test::ExpectError([&] { broken.DecodeImage(0); }, "Invalid JPEG 2000 image");
}

TEST(IcnsFile, RunsNeverWritePastTheirBuffer) {
  Bytes out(4, 0xEE);
  EXPECT_FALSE(Icns::UnpackRuns(Bytes{0xFF, 1}, std::span(out).first(3))); // 130 copies into 3
  EXPECT_FALSE(Icns::UnpackRuns(Bytes{5, 1, 2}, std::span(out).first(3))); // 6 literals
  EXPECT_EQ(out[3], 0xEE);
  const Bytes mixed = {1, 2, 2, 2, 2, 9, 7, 7, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  Bytes packed;
  Icns::PackRuns(mixed, packed);
  Bytes back(mixed.size());
  EXPECT_EQ(Icns::UnpackRuns(packed, back), packed.size());
  EXPECT_EQ(back, mixed);
}

TEST(IcnsWriter, ImagesOfTheFormatsSizesWriteAndReadBack) {
  TKIcon icon;
  test::LoadIcon(icon, test::IcoBuilder()
                           .AddBitmap(16, 16, 32, 1)
                           .AddBitmap(32, 32, 32, 2)
                           .AddBitmap(48, 48, 32, 3)
                           .AddPng(256, 256, 4)
                           .Build());
  for (bool classic : {false, true}) {
    SCOPED_TRACE(classic);
    const TIcnsContents contents = IcnsFileContents(icon, classic);
    EXPECT_TRUE(contents.LeftOut.empty());
    TKIcon back;
    LoadIcns(back, contents.Data);
    // icp4, icp5, ic11, ih32 and ic08, ic13, and classic is32, il32.
    ASSERT_EQ(back.IconCount(), classic ? 8 : 6);
    for (int i = 0; i < back.IconCount(); ++i) {
      const int side = back.Dimensions(i).Width;
      const int source = side == 16 ? 0 : side == 32 ? 1 : side == 48 ? 2 : 3;
      TPngImage expected, got;
      icon.CopyToPng(source, &expected);
      back.CopyToPng(i, &got);
      EXPECT_TRUE(std::ranges::equal(std::as_const(got).Pixels(), std::as_const(expected).Pixels()))
          << side;
    }
  }
  TKIcon odd;
  test::LoadIcon(odd, test::IcoBuilder().AddBitmap(20, 20, 8).Build());
  test::ExpectError([&] { IcnsFileContents(odd, false); },
                    "No image of a size an Apple icon file holds (16, 32, 64, 128, 256, 512 or "
                    "1024 pixels square)");
}

} // namespace
} // namespace glyx
