// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading and writing ICO/CUR data with the icon container.
#include "icons/IconFormat.h"
#include "icons/KIcon.h"
#include "platform/gdi/BitmapInfo.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Exceptions.h"
#include "support/IcoBuilder.h"
#include "support/LittleEndian.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace glyx {
namespace {

using test::Bytes;
using test::GetLE;
using test::IcoBuilder;
using test::LoadIcon;
using test::PutLE;
using test::SaveIcon;

// The image bytes that entry Index of an ICO file points at.
Bytes ImageBytes(const Bytes &Ico, std::size_t Index) {
  // Reads the byte count and offset fields of directory entry Index and copies those bytes out of
  // Ico.
  const std::uint8_t *entry = Ico.data() + IconFormat::DirectoryEntryAt(Index);
  const std::size_t size = GetLE(entry + IconFormat::EntryBytesInResAt, 4),
                    offset = GetLE(entry + IconFormat::EntryOffsetAt, 4);
  return Bytes(Ico.begin() + offset, Ico.begin() + offset + size);
}

// Takes Data by value, so the caller's bytes stay unchanged and a patched copy is returned.
Bytes Patched(Bytes Data, std::size_t At, std::uint64_t Value, std::size_t Count) {
  PutLE(Data.data() + At, Value, Count);
  return Data;
}

// A bitmap image as the writer gives it back: biSizeImage is 0.
Bytes WithoutSizeImage(Bytes Image) {
  // Offset 20 of the image's BITMAPINFOHEADER is biSizeImage.
  PutLE(Image.data() + 20, 0, 4);
  return Image;
}

// Equal when the sizes match and the pixel buffers hold the same values in the same order.
bool SamePixels(const TPngImage &A, const TPngImage &B) {
  return A.Width() == B.Width() && A.Height() == B.Height() &&
         std::equal(A.Pixels().begin(), A.Pixels().end(), B.Pixels().begin(), B.Pixels().end());
}

std::unique_ptr<TPngImage> DecodePng(const Bytes &Data) {
  auto png = std::make_unique<TPngImage>();
  png->LoadFromBytes(Data);
  return png;
}

struct BitmapCase {
  int Width, Height, Bpp;
};

class BitmapImageRead : public testing::TestWithParam<BitmapCase> {};

// For each depth the test reads one bitmap image, compares every part with the file's bytes, and
// writes it back.
TEST_P(BitmapImageRead, HoldsHeaderColourTablePixelsAndMaskOfTheFile) {
  const BitmapCase c = GetParam();
  const Bytes file = IcoBuilder().AddBitmap(c.Width, c.Height, c.Bpp, 7).Build();
  const Bytes image = ImageBytes(file, 0);
  TKIcon icon;
  LoadIcon(icon, file);

  ASSERT_EQ(icon.IconCount(), 1);
  const TKIconData data = icon.GetIconData(0);
  EXPECT_EQ(data.Width, c.Width);
  EXPECT_EQ(data.Height, c.Height);
  EXPECT_EQ(data.Bpp, c.Bpp);
  EXPECT_FALSE(data.IsPNG);
  EXPECT_EQ(data.BytesInRes, static_cast<std::int32_t>(image.size()));
  const int colors = PaletteSize(c.Bpp);
  // The header is 40 bytes plus 4 bytes per colour-table entry. For 8 bits with a full 256-entry
  // table, that is 40 + 1024 = 1064.
  EXPECT_EQ(data.iXORSize, 40 + 4 * colors);
  ASSERT_TRUE(data.iXOR);
  EXPECT_EQ(data.iXOR->bmiHeader.biHeight, c.Height);
  EXPECT_EQ(data.iXOR->bmiHeader.biSizeImage, 0u);
  // Compares the last colour-table byte. At depths with no table, this is a byte of the header's
  // last field.
  EXPECT_EQ(BitmapInfoBytes(*data.iXOR)[40 + 4 * colors - 4], image[40 + 4 * colors - 4]);
  // Bitmap rows are padded to 4 bytes. For the 3 x 5 case, each 1-bit row takes 4 bytes, so the
  // mask is 20 bytes.
  EXPECT_EQ(data.pXORSize, BitmapBytes(c.Width, c.Bpp, c.Height));
  EXPECT_EQ(data.pANDSize, BitmapBytes(c.Width, 1, c.Height));
  EXPECT_EQ(0, std::memcmp(data.pXOR, image.data() + data.iXORSize, data.pXORSize));
  EXPECT_EQ(0, std::memcmp(data.pAND, image.data() + data.iXORSize + data.pXORSize, data.pANDSize));
  EXPECT_EQ(icon.Handles(0), (TKIconHandles{data.hXOR, data.hAND}));
  // A single image becomes the current one, and Width reports its size.
  EXPECT_EQ(icon.CurrentIndex(), 0);
  EXPECT_EQ(icon.Width(), c.Width);

  // The image starts right after a one-entry directory, so its biSizeImage sits at
  // DirectoryEntryAt(1) + 20. That is the only byte range the writer changes.
  EXPECT_EQ(SaveIcon(icon),
            Patched(file, IconFormat::DirectoryEntryAt(1) + 20, 0, 4)); // only biSizeImage
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapImageRead,
                         testing::Values(BitmapCase{16, 16, 1}, BitmapCase{32, 32, 4},
                                         BitmapCase{48, 48, 8}, BitmapCase{24, 24, 16},
                                         BitmapCase{20, 20, 24}, BitmapCase{256, 256, 32},
                                         BitmapCase{3, 5, 1}));

TEST(IconRead, ImagesComeFromTheirDirectoryOffsetsInAnyOrder) {
  IcoBuilder builder;
  builder.AddPng(256, 256, 1)
      .AddBitmap(48, 48, 32, 2)
      .AddBitmap(32, 32, 8, 3)
      .AddBitmap(16, 16, 4, 4);
  const Bytes inOrder = builder.Build();
  // Images are stored in reverse order with 13-byte gaps between them. Reading must follow each
  // entry's offset and not assume the images are packed.
  const Bytes largestLastWithGaps = builder.StoreOrder({3, 2, 1, 0}).Gap(13).Build();

  TKIcon a, b;
  LoadIcon(a, inOrder);
  LoadIcon(b, largestLastWithGaps);
  ASSERT_EQ(b.IconCount(), 4);
  const int sizes[] = {256, 48, 32, 16}, depths[] = {32, 32, 8, 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b.Dimensions(i), (TKIconDimension{sizes[i], sizes[i]}));
    EXPECT_EQ(b.GetIconData(i).Bpp, depths[i]);
  }
  EXPECT_TRUE(b.GetIconData(0).IsPNG);
  // Written back, both come out in directory order, back to back, with the same bytes.
  const Bytes saved = SaveIcon(b);
  // Written out, both loads produce identical files, so the gaps and storage order leave no trace.
  EXPECT_EQ(saved, SaveIcon(a));
  EXPECT_EQ(ImageBytes(saved, 0), ImageBytes(inOrder, 0)); // same encoder, same PNG bytes
  for (std::size_t i = 1; i < 4; ++i)
    EXPECT_EQ(ImageBytes(saved, i), WithoutSizeImage(ImageBytes(inOrder, i))) << i;
  // The writer packs images back to back right after the directory. With four entries the first
  // offset is 6 + 4 x 16 = 70.
  std::uint32_t expectedOffset = IconFormat::DirectoryEntryAt(4);
  for (std::size_t i = 0; i < 4; ++i) {
    const std::uint8_t *entry = saved.data() + IconFormat::DirectoryEntryAt(i);
    EXPECT_EQ(GetLE(entry + IconFormat::EntryOffsetAt, 4), expectedOffset);
    expectedOffset += static_cast<std::uint32_t>(GetLE(entry + IconFormat::EntryBytesInResAt, 4));
  }
  EXPECT_EQ(saved.size(), expectedOffset);
}

TEST(IconRead, ImagesTakeTheirOwnHeaderOverTheDirectory) {
  // The directory's size and depth are hints only; 0 in the entry does not mean 256 here.
  test::IcoEntry png;
  png.Data = test::PngImageBytes(40, 30);
  // Zero width and depth in the entry do not mean 256 or 32, and the 7 is ignored. The PNG's own
  // 40 x 30 is used.
  png.Width = 0;
  png.Height = 7;
  png.BitCount = 0;
  test::IcoEntry bitmap;
  bitmap.Data = test::BitmapImageBytes(20, 10, 24);
  bitmap.Width = 1;
  bitmap.Height = 2;
  // A colour count of 16 and a depth of 8 are claimed for a 24-bit image.
  bitmap.ColorCount = 16;
  bitmap.BitCount = 8;
  TKIcon icon;
  LoadIcon(icon, IcoBuilder().Add(png).Add(bitmap).Build());
  EXPECT_EQ(icon.Dimensions(0), (TKIconDimension{40, 30}));
  EXPECT_EQ(icon.GetIconData(0).Bpp, 32);
  EXPECT_EQ(icon.Dimensions(1), (TKIconDimension{20, 10}));
  EXPECT_EQ(icon.GetIconData(1).Bpp, 24);

  const Bytes saved = SaveIcon(icon);
  // The writer fills the entry from the image itself. Width and height are at bytes 6 and 7, and
  // the bit count at byte 12.
  EXPECT_EQ(saved[6], 40);
  EXPECT_EQ(saved[7], 30);
  EXPECT_EQ(GetLE(saved.data() + 6 + 6, 2), 32u);
  const std::size_t second = IconFormat::DirectoryEntryAt(1);
  EXPECT_EQ(saved[second], 20);
  EXPECT_EQ(saved[second + 2], 0); // no colour table at 24 bits
  EXPECT_EQ(GetLE(saved.data() + second + 6, 2), 24u);
}

// A 32-bit image as several producers store it: header and colour pixels, no mask.
Bytes WithoutMask(int Width, int Height) {
  Bytes image = test::BitmapImageBytes(Width, Height, 32, 5);
  // Keeps the 40-byte header and 4 bytes per pixel, and drops the mask.
  image.resize(40 + std::size_t(Width) * Height * 4);
  return image;
}

TEST(IconRead, A32BitImageWithoutMaskTakesItsMaskFromAlpha) {
  Bytes image = WithoutMask(9, 2);
  // Pixels 0, 3, 6 and so on get alpha 0 and should become set (transparent) bits in the derived
  // mask.
  for (std::size_t pixel = 0; pixel < 18; ++pixel) // alpha 0 in every third pixel
    image[40 + 4 * pixel + 3] = pixel % 3 == 0 ? 0 : static_cast<std::uint8_t>(10 + pixel);
  TKIcon icon;
  LoadIcon(icon, IcoBuilder().AddRaw(image, 9, 2, 32).Build());
  const TKIconData data = icon.GetIconData(0);
  // A 9-pixel mask row needs 2 bytes and pads to 4, so two rows make 8 bytes.
  ASSERT_EQ(data.pANDSize, 8);
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ((data.pAND[4 * row + x / 8] >> (7 - x % 8)) & 1, (row * 9 + x) % 3 == 0 ? 1 : 0)
          << row << "," << x;
  EXPECT_EQ(data.pAND[4 * 0 + 2], 0); // padding stays clear
  // The byte count is the maskless image as stored, not the completed one.
  EXPECT_EQ(data.BytesInRes, static_cast<std::int32_t>(image.size()));

  // Written back as a complete image: the same pixels, then the mask.
  const Bytes saved = SaveIcon(icon);
  const Bytes stored = ImageBytes(saved, 0);
  ASSERT_EQ(stored.size(), image.size() + 8);
  EXPECT_TRUE(std::equal(image.begin() + 40, image.end(), stored.begin() + 40));
  EXPECT_TRUE(std::equal(stored.begin() + static_cast<std::ptrdiff_t>(image.size()), stored.end(),
                         data.pAND));
}

TEST(IconRead, OnlyA32BitImageMayLeaveOutItsMask) {
  struct Case {
    const char *What;
    Bytes Data;
  };
  Bytes lowDepth = test::BitmapImageBytes(8, 8, 24);
  // The 32 bytes removed are the whole 8 x 8 mask (8 rows of 4 bytes). At 24 bits a missing mask
  // is refused.
  lowDepth.resize(lowDepth.size() - 32);
  Bytes shortPixels = WithoutMask(8, 8);
  // One byte short of the colour pixels alone, so the image is not even a complete maskless image.
  shortPixels.pop_back();
  Bytes partMask = test::BitmapImageBytes(8, 8, 32);
  // Neither a full image nor a maskless one.
  partMask.pop_back();
  const Case cases[] = {{"24 bits without mask", lowDepth},
                        {"32 bits, pixels cut short", shortPixels},
                        {"32 bits, mask cut short", partMask}};
  for (const Case &c : cases) {
    TKIcon icon;
    try {
      // The entry says 32 bits in every case, but the image headers decide.
      LoadIcon(icon, IcoBuilder().AddRaw(c.Data, 8, 8, 32).Build());
      ADD_FAILURE() << c.What << " was read";
    } catch (const Exception &e) {
      EXPECT_STREQ(e.what(), "Invalid icon format") << c.What;
    }
  }
}

TEST(CursorRead, HotSpotsComeFromPlanesAndBitCount) {
  const Bytes file = IcoBuilder()
                         .Cursor()
                         .AddBitmap(32, 32, 1)
                         .HotSpot(5, 9)
                         .AddPng(48, 48)
                         .HotSpot(3, 24)
                         .Build();
  TKIcon icon;
  LoadIcon(icon, file);
  EXPECT_TRUE(icon.Cursor());
  // In a cursor file, the entry's planes and bit-count fields hold the hot spot's X and Y.
  EXPECT_EQ(icon.HotSpot(0), (TPoint{5, 9}));
  EXPECT_EQ(icon.GetIconData(0).Bpp, 1);
  EXPECT_EQ(icon.HotSpot(1), (TPoint{3, 24}));
  EXPECT_EQ(icon.GetIconData(1).Bpp, 32); // the PNG's own depth, not the hot spot's Y

  const Bytes saved = SaveIcon(icon);
  EXPECT_EQ(GetLE(saved.data() + 2, 2), IconFormat::TypeCursor);
  EXPECT_EQ(GetLE(saved.data() + IconFormat::DirectoryEntryAt(0) + IconFormat::EntryPlanesAt, 2),
            5u);
  EXPECT_EQ(GetLE(saved.data() + IconFormat::DirectoryEntryAt(0) + IconFormat::EntryBitCountAt, 2),
            9u);
  EXPECT_EQ(GetLE(saved.data() + IconFormat::DirectoryEntryAt(1) + IconFormat::EntryPlanesAt, 2),
            3u); // a PNG image keeps its hot spot as well
  EXPECT_EQ(GetLE(saved.data() + IconFormat::DirectoryEntryAt(1) + IconFormat::EntryBitCountAt, 2),
            24u);
  TKIcon reread;
  LoadIcon(reread, saved);
  EXPECT_EQ(reread.HotSpot(1), (TPoint{3, 24}));
  EXPECT_EQ(reread.GetIconData(1).Bpp, 32);

  // Clearing keeps the kind; a new icon file resets it.
  icon.Clear();
  EXPECT_TRUE(icon.Cursor());
  LoadIcon(icon, IcoBuilder().AddBitmap(16, 16, 4).Build());
  EXPECT_FALSE(icon.Cursor());
  EXPECT_EQ(icon.HotSpot(0), (TPoint{0, 0}));
}

TEST(IconWrite, StoredPngImagesAreWrittenAsStoredAndNewOnesEncoded) {
  const Bytes png = test::PngImageBytes(64, 64, 5);
  test::IcoEntry padded;
  padded.Data = test::WithPngTextChunk(png, 500); // a chunk the encoder would not write
  padded.Width = padded.Height = 64;
  padded.BitCount = 32;
  const Bytes file = IcoBuilder().AddBitmap(16, 16, 8).Add(padded).AddBitmap(32, 32, 32).Build();
  TKIcon icon;
  LoadIcon(icon, file);

  // Nothing changed: the PNG image goes back byte for byte, and so does the whole file but for
  // the bitmap headers' biSizeImage.
  const Bytes saved = SaveIcon(icon);
  // The byte count is the stored PNG's size, text chunk included.
  EXPECT_EQ(icon.GetIconData(1).BytesInRes, static_cast<std::int32_t>(padded.Data.size()));
  EXPECT_EQ(ImageBytes(saved, 1), padded.Data);
  EXPECT_EQ(ImageBytes(saved, 2), WithoutSizeImage(ImageBytes(file, 2)));
  // The same size shows that nothing was re-encoded or padded differently.
  EXPECT_EQ(saved.size(), file.size());
  // The text chunk does not change the decoded pixels.
  EXPECT_TRUE(SamePixels(*icon.GetIconData(1).PNG, *DecodePng(png)));

  // An image made from pixels is encoded, and the entries after it move by its size.
  TPngImage pixels;
  icon.CopyToPng(1, &pixels);
  // A copy of the 32-bit bitmap goes in front, shifting the stored PNG to entry 2 and the old
  // bitmap to entry 3.
  icon.Insert(0, icon.Handles(2));
  // The image made from pixels becomes entry 4 and has no stored bytes.
  icon.AddFromPng(&pixels);
  const Bytes again = SaveIcon(icon);
  ASSERT_EQ(GetLE(again.data() + 4, 2), 5u);
  EXPECT_EQ(ImageBytes(again, 2), padded.Data);
  EXPECT_EQ(ImageBytes(again, 4), png); // the encoder's own bytes for these pixels
  EXPECT_EQ(icon.GetIconData(4).BytesInRes, static_cast<std::int32_t>(png.size()));
  // The inserted copy is written the same as the bitmap it came from.
  EXPECT_EQ(ImageBytes(again, 3), ImageBytes(again, 0));
  TKIcon back;
  LoadIcon(back, again);
  EXPECT_TRUE(SamePixels(*back.GetIconData(4).PNG, *back.GetIconData(2).PNG));
}

// A PNG whose header claims Width x Height over the data of a small image.
Bytes PngClaiming(std::uint32_t Width, std::uint32_t Height) {
  Bytes png = test::PngImageBytes(4, 4);
  // In a PNG, the IHDR type follows the 8-byte signature and 4-byte length. Width and height start
  // at 16, and the CRC over type plus 13 data bytes is at 29.
  constexpr std::size_t headerType = 12, widthAt = 16, crcAt = 29;
  for (int i = 0; i < 4; ++i) {
    // PNG integers are big-endian.
    png[widthAt + i] = static_cast<std::uint8_t>(Width >> (24 - 8 * i));
    png[widthAt + 4 + i] = static_cast<std::uint8_t>(Height >> (24 - 8 * i));
  }
  // The CRC is recomputed so the changed header is still a valid chunk.
  const std::uint32_t crc = test::PngChunkCrc(png.data() + headerType, 4 + 13);
  for (int i = 0; i < 4; ++i)
    png[crcAt + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  return png;
}

// Six directory entries pointing at the same PNG bytes.
Bytes SixEntriesOf(const Bytes &Png) {
  IcoBuilder builder;
  // Only the first entry carries data. Its width and height are 0 and its depth is 32.
  builder.AddRaw(Png, 0, 0, 32);
  // With six 16-byte entries after the 6-byte header, the first image starts at 6 + 6 x 16 = 102.
  const std::uint32_t offset = 6 + 6 * 16;
  for (int i = 1; i < 6; ++i) {
    test::IcoEntry entry;
    entry.BitCount = 32;
    entry.BytesInRes = static_cast<std::uint32_t>(Png.size());
    entry.Offset = offset;
    builder.Add(entry);
  }
  return builder.Build();
}

TEST(IconRead, PngImagesAreDecodedOnlyWhenTheirPixelsAreNeeded) {
  // Sides beyond what icons may hold: loading, listing and writing never look at the pixels.
  const Bytes huge = PngClaiming(16384, 16384);
  const Bytes file = SixEntriesOf(huge);
  TKIcon icon;
  LoadIcon(icon, file);
  ASSERT_EQ(icon.IconCount(), 6);
  for (int i = 0; i < 6; ++i) {
    // Sizes and depth come from the PNG header without decoding the pixels.
    const TKIconImageInfo info = icon.ImageInfo(i);
    EXPECT_EQ((std::vector<int>{info.Width, info.Height, info.Bpp, info.IsPNG}),
              (std::vector<int>{16384, 16384, 32, true}));
  }
  const Bytes saved = SaveIcon(icon);
  for (std::size_t i = 0; i < 6; ++i)
    EXPECT_EQ(ImageBytes(saved, i), huge) << i;
  // Decoding gives the bound's error; the view has no pixels and drawing leaves the image out.
  TPngImage png;
  EXPECT_THROW(
      {
        try {
          // The message is checked and the exception rethrown, so EXPECT_THROW still sees it.
          icon.CopyToPng(0, &png);
        } catch (const Exception &e) {
          EXPECT_STREQ(e.what(), "PNG image is too large");
          throw;
        }
      },
      Exception);
  // The failed decode left no pixel view on any entry.
  EXPECT_FALSE(icon.GetIconData(5).PNG);
  TBitmap canvas;
  canvas.SetSize(8, 8);
  // Drawing must not throw on an image it cannot decode.
  icon.Draw(canvas.Canvas(), {0, 0, 8, 8});

  // Damaged compressed data loads too, is written back as it was, and fails when decoded.
  Bytes broken = test::PngImageBytes(32, 32);
  // A byte inside the compressed data is flipped, leaving the header readable.
  broken[broken.size() - 30] ^= 0x55;
  const Bytes brokenFile = IcoBuilder().AddRaw(broken, 32, 32, 32).Build();
  LoadIcon(icon, brokenFile);
  EXPECT_EQ(icon.Widths(0), 32);
  EXPECT_EQ(SaveIcon(icon), brokenFile);
  try {
    icon.CopyToPng(0, &png);
    ADD_FAILURE() << "decoded";
  } catch (const Exception &e) {
    // The error comes from decoding, not from the container's format check.
    EXPECT_STRNE(e.what(), "Invalid icon format");
  }
}

TEST(IconRead, EntriesSharingPngBytesShareTheirPixels) {
  TKIcon icon;
  LoadIcon(icon, SixEntriesOf(test::PngImageBytes(48, 48)));
  // All six entries point at the same bytes, so they should share one decoded image.
  const std::shared_ptr<TPngImage> first = icon.GetIconData(0).PNG;
  ASSERT_TRUE(first);
  for (int i = 1; i < 6; ++i)
    EXPECT_EQ(icon.GetIconData(i).PNG, first) << i;
}

TEST(IconWrite, WritesRelativeToTheStreamPositionAndReadsFromThere) {
  const Bytes file =
      IcoBuilder()
          .AddBitmap(16, 16, 4)
          .AddRaw(test::WithPngTextChunk(test::PngImageBytes(20, 20), 40), 20, 20, 32)
          .Build();
  TKIcon icon;
  TMemoryStream source;
  source.WriteBuffer("junk!", 5);
  source.WriteBuffer(file.data(), static_cast<std::int64_t>(file.size()));
  // Reading starts at position 5, past the junk, and takes offsets relative to there.
  source.SetPosition(5);
  icon.LoadFromStream(source);
  // After loading, the stream stands just past the last image.
  EXPECT_EQ(source.GetPosition(), static_cast<std::int64_t>(5 + file.size()));
  ASSERT_EQ(icon.IconCount(), 2);

  TMemoryStream out;
  out.WriteBuffer("abc", 3);
  // The writer appends after "abc" without rewriting it.
  icon.SaveToStream(out);
  const Bytes &bytes = out.Bytes();
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 3), (Bytes{'a', 'b', 'c'}));
  TKIcon back;
  LoadIcon(back, Bytes(bytes.begin() + 3, bytes.end()));
  EXPECT_EQ(back.IconCount(), 2);
  EXPECT_TRUE(SamePixels(*back.GetIconData(1).PNG, *icon.GetIconData(1).PNG));
}

TEST(IconWrite, EmptyContainerWritesNothingAndEmptyRecordsAreSkipped) {
  TKIcon icon;
  EXPECT_TRUE(SaveIcon(icon).empty());

  // The second image fails; the first stays usable and is the only one written.
  Bytes file = IcoBuilder().AddBitmap(16, 16, 4).AddBitmap(16, 16, 4).Build();
  // An entry byte count of 10 is too small for the second image, so its read fails.
  PutLE(file.data() + IconFormat::DirectoryEntryAt(1) + IconFormat::EntryBytesInResAt, 10, 4);
  EXPECT_THROW(LoadIcon(icon, file), Exception);
  EXPECT_EQ(icon.IconCount(), 2);
  EXPECT_EQ(icon.CurrentIndex(), -1);
  // After the failure no image is current, so Width reports 0.
  EXPECT_EQ(icon.Width(), 0);
  EXPECT_TRUE(icon.Handles(0).hXOR);
  EXPECT_FALSE(icon.Handles(1).hXOR);
  const Bytes saved = SaveIcon(icon);
  // The image without handles is left out of the directory count and the data.
  EXPECT_EQ(GetLE(saved.data() + 4, 2), 1u);
  EXPECT_EQ(ImageBytes(saved, 0), WithoutSizeImage(ImageBytes(file, 0)));

  Bytes onlyBroken = IcoBuilder().AddBitmap(16, 16, 4).Build();
  PutLE(onlyBroken.data() + IconFormat::DirectoryEntryAt(0) + IconFormat::EntryBytesInResAt, 10, 4);
  EXPECT_THROW(LoadIcon(icon, onlyBroken), Exception);
  // The record still exists but has no handles. The writer emits just a 6-byte header with count
  // 0.
  EXPECT_EQ(SaveIcon(icon), (Bytes{0, 0, 1, 0, 0, 0}));
}

TEST(IconWrite, FilesAreReadAndWrittenWhole) {
  const test::TempTree tree;
  const auto path = tree.Path("glyx-kicon-test.ico");
  TKIcon icon;
  LoadIcon(icon, IcoBuilder().AddBitmap(16, 16, 8).AddPng(32, 32).Build());
  icon.SaveToFile(path);
  TKIcon back;
  back.LoadFromFile(path);
  EXPECT_EQ(SaveIcon(back), SaveIcon(icon));
}

// ---- Damaged data

struct DamageCase {
  const char *Name;
  Bytes Data;
  const char *Message;
};

// Each case corrupts one part of a small file and names the message it must raise.
std::vector<DamageCase> DamageCases() {
  const Bytes one = IcoBuilder().AddBitmap(16, 16, 8).Build();
  const Bytes png = IcoBuilder().AddPng(32, 32).Build();
  constexpr std::size_t sizeAt = IconFormat::DirectoryEntryAt(0) + IconFormat::EntryBytesInResAt;
  constexpr std::size_t imageAt = IconFormat::DirectoryEntryAt(1); // after a one-image directory
  constexpr std::size_t pngHeaderTypeAt = imageAt + 12; // after the signature and chunk length
  Bytes shortPalette = test::BitmapImageBytes(16, 16, 8);
  // Cuts an 8-bit table from 256 entries to 16.
  shortPalette.erase(shortPalette.begin() + 40 + 16 * 4, shortPalette.begin() + 40 + 256 * 4);
  PutLE(shortPalette.data() + 32, 16, 4); // biClrUsed 16: still not the layout icons use
  // A header claiming 65535 entries, followed by only 24 bytes.
  Bytes countHuge(30, 0);
  PutLE(countHuge.data() + 2, 1, 2);
  PutLE(countHuge.data() + 4, 65535, 2);
  return {
      {"header cut", Bytes(one.begin(), one.begin() + 5), "Invalid icon format"},
      {"directory cut", Bytes(one.begin(), one.begin() + 21), "Invalid icon format"},
      {"count beyond the data", countHuge, "Invalid icon format"},
      {"bitmap size one short", Patched(one, sizeAt, one.size() - imageAt - 1, 4),
       "Invalid icon format"},
      {"bitmap past the end", Bytes(one.begin(), one.end() - 1), "Invalid icon format"},
      {"bitmap offset past the end", Patched(one, 6 + 12, 0xFFFFFFF0, 4), "Invalid icon format"},
      {"shortened colour table", IcoBuilder().AddRaw(shortPalette, 16, 16, 8).Build(),
       "Invalid icon format"},
      {"negative width", Patched(one, imageAt + 4, 0xFFFFFFF0, 4), "Invalid icon format"},
      {"height from a negative biHeight", Patched(one, imageAt + 8, 0xFFFFFFE0, 4),
       "Invalid icon format"},
      {"zero width", IcoBuilder().AddRaw(test::BitmapImageBytes(0, 4, 32), 0, 4, 32).Build(),
       "GDI object could not be created."},
      {"unknown depth", IcoBuilder().AddRaw(test::BitmapImageBytes(4, 4, 3), 4, 4, 3).Build(),
       "GDI object could not be created."},
      {"png past the end", Patched(png, sizeAt, png.size(), 4), "Stream read error"},
      {"png cut", Bytes(png.begin(), png.end() - 40), "Stream read error"},
      {"png header missing", Patched(png, pngHeaderTypeAt, 0x58444849, 4), "Invalid icon format"},
  };
}

// Checks each case's message, that no image is left current, and that GDI objects return to their
// starting count.
TEST(IconRead, DamagedDataRaisesTheDocumentedErrorAndLeavesNothingBehind) {
  const std::size_t before = GdiLiveObjectCount();
  for (const DamageCase &c : DamageCases()) {
    TKIcon icon;
    try {
      LoadIcon(icon, c.Data);
      ADD_FAILURE() << c.Name << ": accepted";
    } catch (const Exception &e) {
      EXPECT_STREQ(e.what(), c.Message) << c.Name;
    }
    EXPECT_EQ(icon.CurrentIndex(), -1) << c.Name;
    icon.Clear();
    EXPECT_EQ(GdiLiveObjectCount(), before) << c.Name;
  }
}

TEST(IconRead, EveryCutOfAFileFailsCleanlyOrReadsWhatIsThere) {
  const Bytes file = IcoBuilder()
                         .AddBitmap(16, 16, 1)
                         .AddBitmap(16, 16, 4)
                         .AddPng(24, 24)
                         .AddBitmap(8, 8, 32)
                         .StoreOrder({2, 0, 3, 1})
                         .Build();
  const std::size_t before = GdiLiveObjectCount();
  // Every prefix of the file is loaded, from 0 bytes up to one byte short. Each must throw without
  // leaking GDI objects.
  for (std::size_t cut = 0; cut < file.size(); ++cut) {
    TKIcon icon;
    EXPECT_THROW(LoadIcon(icon, Bytes(file.begin(), file.begin() + cut)), Exception) << cut;
  }
  EXPECT_EQ(GdiLiveObjectCount(), before);
}

TEST(IconRead, GdiExhaustionRaisesOutOfResources) {
  const Bytes file = IcoBuilder().AddBitmap(16, 16, 4).Build();
  TKIcon icon;
  SetGdiObjectLimit(GdiLiveObjectCount() + 2); // the screen context and the colour bitmap
  EXPECT_THROW(LoadIcon(icon, file), EOutOfResources);
  SetGdiObjectLimit(0);
  // The record survives the failure, but without a colour bitmap handle.
  EXPECT_EQ(icon.IconCount(), 1);
  EXPECT_FALSE(icon.Handles(0).hXOR);
}

TEST(IconRead, ZeroImagesIsAnEmptyIcon) {
  TKIcon icon;
  // Reserved 0, type 1 (icon), and a count of 0.
  LoadIcon(icon, {0, 0, 1, 0, 0, 0});
  EXPECT_TRUE(icon.Empty());
  EXPECT_EQ(icon.CurrentIndex(), -1);
}

} // namespace
} // namespace glyx
