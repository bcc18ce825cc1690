// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/graphics/PngImage.h"
#include "platform/graphics/PngStream.h"
#include "platform/rtl/Exceptions.h"
#include "support/IcoBuilder.h"
#include "support/LittleEndian.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <spng.h>

#include <filesystem>

namespace glyx {
namespace {

using test::PutLE;

using Bytes = std::vector<std::uint8_t>;

// A PNG of the given colour type and depth, encoded by libspng from raw rows.
Bytes EncodeRaw(std::uint32_t Width, std::uint32_t Height, std::uint8_t ColorType,
                std::uint8_t Depth, const Bytes &Raw, const spng_plte *Palette = nullptr) {
  // The encoder writes into memory rather than a file, so the finished PNG is fetched with
  // spng_get_png_buffer, copied into the returned vector, then released with std::free before the
  // context is freed.
  spng_ctx *ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  // Compression, filter and interlace method are all 0. Raw holds Height rows packed at Depth bits
  // per sample with no filter bytes: 2 x 1 grey at 8 bits is 2 bytes, and 3 x 1 indexed at 1 bit
  // fits in 1 byte.
  spng_ihdr ihdr{Width, Height, Depth, ColorType, 0, 0, 0};
  spng_set_ihdr(ctx, &ihdr);
  if (Palette)
    spng_set_plte(ctx, const_cast<spng_plte *>(Palette));
  // This is EXPECT rather than ASSERT because gtest's fatal assertions only compile in functions
  // returning void, and this helper returns the bytes.
  EXPECT_EQ(spng_encode_image(ctx, Raw.data(), Raw.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), 0);
  std::size_t length = 0;
  int error = 0;
  auto *buffer = static_cast<std::uint8_t *>(spng_get_png_buffer(ctx, &length, &error));
  Bytes out(buffer, buffer + length);
  std::free(buffer);
  spng_ctx_free(ctx);
  return out;
}

TEST(PngImage, RoundTripsStraightAlphaRgba) {
  TPngImage png;
  png.SetSize(3, 2);
  EXPECT_EQ(png.Width(), 3);
  EXPECT_EQ(png.Height(), 2);
  for (std::size_t i = 0; i < png.Pixels().size(); ++i)
    png.Pixels()[i] = static_cast<std::uint8_t>(i * 11);
  // Rows are 3 pixels of 4 bytes, so row 1 starts at byte 12 and index 3 is that pixel's alpha.
  // The round trip must keep its colour bytes 132, 143 and 154 although it is now fully
  // transparent.
  png.ScanLine(1)[3] = 0; // a transparent pixel keeps its colour (no premultiplication)

  TMemoryStream stream;
  png.SaveToStream(stream);
  stream.SetPosition(0);
  TPngImage copy;
  int changes = 0;
  // Counts change notifications so the load below can be checked to fire OnChange exactly once,
  // not once per row or per property set.
  copy.OnChange = [&](TGraphic &) { ++changes; };
  copy.LoadFromStream(stream);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(copy.Width(), 3);
  EXPECT_EQ(copy.Height(), 2);
  EXPECT_TRUE(std::equal(copy.Pixels().begin(), copy.Pixels().end(), png.Pixels().begin(),
                         png.Pixels().end()));
  // 12 * 11 = 132 is the first byte of row 1, which confirms the 12-byte row stride and that the
  // colour survived next to alpha 0.
  EXPECT_EQ(copy.ScanLine(1)[0], 12 * 11);
}

TEST(PngImage, DecodesOtherColourTypesToRgba) {
  TPngImage gray;
  // A grey sample expands to equal R, G and B with alpha 255, so grey 7 becomes 7, 7, 7, 255.
  gray.LoadFromBytes(EncodeRaw(2, 1, SPNG_COLOR_TYPE_GRAYSCALE, 8, {7, 200}));
  const Bytes grayRgba = {7, 7, 7, 255, 200, 200, 200, 255};
  EXPECT_TRUE(std::equal(gray.Pixels().begin(), gray.Pixels().end(), grayRgba.begin()));

  spng_plte palette{};
  palette.n_entries = 2;
  // The fourth field is 0, yet the expected pixel has alpha 255, so a palette entry decodes as
  // opaque. Entry 0 stays zeroed by the braces and decodes as opaque black.
  palette.entries[1] = {10, 20, 30, 0};
  TPngImage indexed;
  // With 1 bit per pixel, packed from the high bit, 0b01000000 gives the indices 0, 1, 0 for the
  // three pixels.
  indexed.LoadFromBytes(EncodeRaw(3, 1, SPNG_COLOR_TYPE_INDEXED, 1, {0b01000000}, &palette));
  const Bytes indexedRgba = {0, 0, 0, 255, 10, 20, 30, 255, 0, 0, 0, 255};
  EXPECT_TRUE(std::equal(indexed.Pixels().begin(), indexed.Pixels().end(), indexedRgba.begin()));
}

TEST(PngImage, DecoderErrorsCarryItsMessageAndLeaveTheImage) {
  TPngImage png;
  png.SetSize(1, 1);
  const Bytes good = EncodeRaw(4, 4, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, Bytes(4 * 4 * 4, 9));
  Bytes badCrc = good;
  // The signature is 8 bytes and the chunk length and type take 8 more, so the IHDR data starts at
  // 16 and byte 20 falls inside it, where the stored CRC no longer matches.
  badCrc[20] ^= 1; // inside the IHDR chunk
  // The cases are no bytes, three stray bytes, a file cut short by 20 bytes and a bad header CRC.
  // Each must throw an Exception with a non-empty message.
  for (const Bytes &data :
       {Bytes{}, Bytes{1, 2, 3}, Bytes(good.begin(), good.end() - 20), badCrc}) {
    try {
      png.LoadFromBytes(data);
      ADD_FAILURE() << "accepted " << data.size() << " bytes";
    } catch (const Exception &e) {
      EXPECT_STRNE(e.what(), "");
    }
    // After each refused load the earlier 1 x 1 image is still there, not a half-read one.
    EXPECT_EQ(png.Width(), 1);
  }
}

// The stream's own facts without decoding: the header chunk, and whether every chunk is whole.
TEST(PngStream, ReadsTheHeaderAndFindsDamagedChunks) {
  // Grey with alpha at 8 bits is 2 bytes a pixel, so each row is 5 * 2 = 10 bytes, 30 in all. The
  // Bpp of 16 checked below is those 2 bytes in bits.
  const Bytes good = EncodeRaw(5, 3, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8, Bytes(3 * (5 * 2), 9));
  const auto header = ReadPngHeader(good);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->Width, 5u);
  EXPECT_EQ(header->Height, 3u);
  EXPECT_EQ(header->Bpp, 16);
  EXPECT_TRUE(PngChunksIntact(good));

  Bytes flippedData = good, otherSignature = good, notHeaderFirst = good;
  flippedData[good.size() - 16] ^= 1; // in the image data, before IEND
  otherSignature[0] = 0x8A;
  // Byte 12 is the first letter of the first chunk's type: 8 signature bytes plus the 4-byte
  // length come before it.
  notHeaderFirst[12] = 'X'; // the first chunk's type
  const struct {
    const char *Case;
    Bytes Png;
    bool HasHeader;
  } damaged[] = {{"flipped data byte", flippedData, true},
                 {"other signature", otherSignature, true},
                 {"first chunk not IHDR", notHeaderFirst, false},
                 {"no IEND", Bytes(good.begin(), good.end() - 12), true},
                 {"cut inside the header", Bytes(good.begin(), good.begin() + 20), false},
                 {"empty", Bytes{}, false}};
  // Every case fails PngChunksIntact, but a header is still read whenever a whole IHDR comes
  // first, even under another signature. A cut at 20 bytes is short of the 33 that the IHDR needs.
  for (const auto &c : damaged) {
    SCOPED_TRACE(c.Case);
    EXPECT_FALSE(PngChunksIntact(c.Png));
    EXPECT_EQ(ReadPngHeader(c.Png).has_value(), c.HasHeader);
  }
}

TEST(PngImage, RefusesADeclaredSizeItsDataCannotHold) {
  // A valid 1 x 1 image whose header claims 20000 x 20000, with a correct header checksum:
  // 1.6 GB of pixels that a few bytes of compressed data cannot hold.
  Bytes png = EncodeRaw(1, 1, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, Bytes(4, 0));
  // Zeroes the 4 width bytes at 16. Then 0x4E20 = 20000 goes into their low two bytes. The
  // height's high bytes 20 and 21 are already zero because the encoded height was 1.
  PutLE(png.data() + 16, 0, 4);
  png[16 + 2] = 0x4E, png[16 + 3] = 0x20;                           // width 20000, big-endian
  png[20 + 2] = 0x4E, png[20 + 3] = 0x20;                           // height 20000
  // The CRC covers the 4 type bytes and the 13 data bytes from offset 12. It is stored big-endian
  // right after them, at 12 + 17 = 29.
  const std::uint32_t crc = test::PngChunkCrc(png.data() + 12, 17); // "IHDR" and its data
  for (int k = 0; k < 4; ++k)
    png[29 + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));

  TPngImage image;
  try {
    image.LoadFromBytes(png);
    FAIL() << "accepted";
  } catch (const Exception &e) {
    // 20000 * 20000 * 4 bytes is 1.6 GB of RGBA, against an IDAT that only holds one compressed
    // pixel.
    EXPECT_STREQ(e.what(), "PNG image is larger than its data can hold");
  }
}

TEST(PngImage, AnIconImageAboveTheIconBoundIsRefusedBeforeDecoding) {
  // A decompression bomb: 16384 x 16384 black pixels squeezed into a few dozen KB, 1 GB once
  // decoded. As an icon image it is refused from its header alone.
  constexpr std::uint32_t side = 16384;
  // At 1 bit per pixel each row is 16384 / 8 = 2048 zero bytes, 32 MiB of raw input. Decoded to
  // RGBA it would be 16384² * 4 = 1 GiB.
  const Bytes bomb = EncodeRaw(side, side, SPNG_COLOR_TYPE_GRAYSCALE, 1, Bytes(side / 8 * side));
  ASSERT_LT(bomb.size(), 100'000u);
  TPngImage image;
  try {
    // The second argument bounds the side length, so the 16384-pixel header alone is enough to
    // refuse the image.
    image.LoadFromBytes(bomb, TPngImage::MaxIconSide);
    FAIL() << "accepted";
  } catch (const Exception &e) {
    EXPECT_STREQ(e.what(), "PNG image is too large");
  }
  // The refusal comes before any pixels are allocated, so the image stays empty.
  EXPECT_TRUE(image.Empty());
}

TEST(PngImage, SavesToFileAndResizesKeepingPixels) {
  TPngImage png;
  png.SetSize(2, 2);
  png.ScanLine(0)[0] = 77;
  // Widening from 2 to 4 must keep the existing pixel at (0, 0) in place, so the row stride
  // changes without moving old data.
  png.SetWidth(4);
  EXPECT_EQ(png.Width(), 4);
  EXPECT_EQ(png.ScanLine(0)[0], 77);
  EXPECT_TRUE(png.Transparent());

  const test::TempTree tree;
  const auto file = tree.Path("glyx-png-test.png");
  png.SaveToFile(file);
  TPngImage back;
  back.LoadFromFile(file);
  EXPECT_EQ(back.Width(), 4);
  EXPECT_EQ(back.ScanLine(0)[0], 77);

  TPngImage empty;
  EXPECT_TRUE(empty.Empty());
  // An image with no pixels has nothing to encode, so saving it throws.
  EXPECT_THROW(empty.SaveToBytes(), Exception);
  // Assigning from a null graphic is a conversion error, while assigning from a real image copies
  // its size.
  EXPECT_THROW(empty.Assign(nullptr), EConvertError);
  empty.Assign(&png);
  EXPECT_EQ(empty.Height(), 2);
}

} // namespace
} // namespace glyx
