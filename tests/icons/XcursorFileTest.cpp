// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Xcursor files: written and read back, read by libXcursor, written by xcursorgen and read here,
// listed as the frames of an animation, and damaged ones refused.
#include "icons/XcursorFile.h"
#include "icons/IconCount.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/rtl/ByteWriter.h"
#include "platform/rtl/Streams.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"
#include "support/XcursorProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A picture whose pixels run through every alpha that matters: clear, faint, half, full.
TPngImage Picture(int Side, unsigned Seed) {
  // Alpha comes from n % 6, so consecutive pixels cycle through these six values.
  static constexpr std::uint8_t Alphas[] = {0, 1, 37, 128, 200, 255};
  TPngImage picture;
  picture.SetSize(Side, Side);
  auto pixels = picture.Pixels();
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    // For example, pixel 0 with seed 1 gives n = 13, so its alpha is Alphas[13 % 6] = 1. The
    // colour channels wrap modulo 256 through the casts.
    const unsigned n = static_cast<unsigned>(i / 4) * 7 + Seed * 13;
    pixels[i] = std::uint8_t(n * 29);
    pixels[i + 1] = std::uint8_t(n * 53);
    pixels[i + 2] = std::uint8_t(n * 91);
    pixels[i + 3] = Alphas[n % 6];
  }
  return picture;
}

// Straight colours survive premultiplication to within what the alpha leaves of them.
void ExpectSamePixels(const TPngImage &Expected, const TPngImage &Actual) {
  ASSERT_EQ(Expected.Width(), Actual.Width());
  ASSERT_EQ(Expected.Height(), Actual.Height());
  const auto e = Expected.Pixels(), a = Actual.Pixels();
  for (std::size_t i = 0; i < e.size(); i += 4) {
    // Alpha must come back exactly; only the colours may drift.
    ASSERT_EQ(e[i + 3], a[i + 3]) << "pixel " << i / 4;
    const int alpha = e[i + 3];
    // Premultiplying scales a colour by alpha/255, so dividing back loses up to about 255/alpha.
    // For example, alpha 128 allows a difference of 2, alpha 1 allows 256, and at alpha 0 any
    // colour passes.
    const int slack = alpha == 0 ? 255 : 255 / alpha + 1;
    for (std::size_t c = 0; c < 3; ++c)
      ASSERT_LE(std::abs(int(e[i + c]) - int(a[i + c])), slack) << "pixel " << i / 4;
  }
}

struct Written {
  std::vector<TXcursorImageInfo> Infos;
  std::vector<TPngImage> Pictures;
  Bytes File;
};

// Two sizes of three animation steps each, then a still size.
Written WriteSample() {
  // The animated sizes use delays of 40, 50 and 60 ms and hot spot (side/4, side/3), for example
  // (12, 16) at 48. The still 32-pixel image has delay 0 and hot spot (31, 0).
  Written out;
  for (const int side : {24, 48})
    for (unsigned step = 0; step < 3; ++step) {
      out.Infos.push_back({std::uint32_t(side),
                           std::uint32_t(side),
                           std::uint32_t(side),
                           {side / 4, side / 3},
                           40 + 10 * step});
      out.Pictures.push_back(Picture(side, step));
    }
  out.Infos.push_back({32, 32, 32, {31, 0}, 0});
  out.Pictures.push_back(Picture(32, 9));
  TMemoryStream stream;
  // The writer receives every info up front, then one Add per picture in the same order, then
  // Finish before the stream is read.
  TXcursorWriter writer(stream, out.Infos);
  for (std::size_t i = 0; i < out.Pictures.size(); ++i)
    writer.Add(out.Pictures[i], out.Infos[i].HotSpot, out.Infos[i].DelayMs);
  writer.Finish();
  out.File.resize(static_cast<std::size_t>(stream.GetSize()));
  stream.SetPosition(0);
  stream.ReadBuffer(out.File.data(), stream.GetSize());
  return out;
}

TEST(Xcursor, PremultipliedWordsConvertBothWays) {
  const std::uint8_t half[] = {200, 100, 0, 128};
  // Each colour is scaled by 128/255, so 200 becomes 100 (0x64) and 100 becomes 50 (0x32), with
  // alpha 0x80 in the top byte.
  EXPECT_EQ(PremultipliedArgb(half), 0x80643200u);
  std::uint8_t back[4];
  StraightRgba(0x80643200u, back);
  // Undoing it gives 100 * 255 / 128 = 199.2 → 199 and 50 * 255 / 128 = 99.6 → 100, so red loses
  // one step.
  EXPECT_EQ(std::vector<int>(back, back + 4), (std::vector<int>{199, 100, 0, 128}));
  StraightRgba(0x00FFFFFFu, back); // colour under no alpha is no colour
  EXPECT_EQ(std::vector<int>(back, back + 4), (std::vector<int>{0, 0, 0, 0}));
  // 0xFF at alpha 0x10 would give far more than 255 when divided back; the test expects it held at
  // 255.
  StraightRgba(0x10FF0000u, back); // a file that did not premultiply: full red, not beyond
  EXPECT_EQ(back[0], 255);
}

TEST(Xcursor, WrittenImagesReadBackWithSizesHotSpotsDelaysAndFrames) {
  const Written sample = WriteSample();
  const TXcursorReader reader(sample.File);
  ASSERT_EQ(reader.Images().size(), sample.Infos.size());
  // Nominal sizes are listed in the order they first appear, and the three animation steps make
  // three frames.
  EXPECT_EQ(reader.NominalSizes(), (std::vector<std::uint32_t>{24, 48, 32}));
  EXPECT_EQ(reader.FrameCount(), 3u);
  // Frame 2 holds the third step of each animated size: index 2 at size 24 and index 5 at size 48.
  EXPECT_EQ(reader.ImagesOfFrame(2), (std::vector<std::size_t>{2, 5}));
  for (std::size_t i = 0; i < sample.Infos.size(); ++i) {
    const TXcursorImage image = reader.Image(i);
    EXPECT_EQ(image.Info.NominalSize, sample.Infos[i].NominalSize);
    EXPECT_EQ(image.Info.HotSpot, sample.Infos[i].HotSpot);
    EXPECT_EQ(image.Info.DelayMs, sample.Infos[i].DelayMs);
    ExpectSamePixels(sample.Pictures[i], image.Picture);
  }
}

TEST(Xcursor, LibXcursorReadsWhatWeWrite) {
  // Skipped rather than failed when the helper built on libXcursor is not available.
  if (test::XcursorProbeProgram().empty())
    GTEST_SKIP() << "libXcursor is not installed";
  test::TempTree tree;
  const Written sample = WriteSample();
  const auto probed =
      test::ProbeXcursorFile(test::WriteFile(tree.Path("c"), sample.File), tree.Root());
  ASSERT_EQ(probed.size(), sample.Infos.size());
  for (std::size_t i = 0; i < probed.size(); ++i) {
    EXPECT_EQ(probed[i].Width, sample.Infos[i].Width);
    EXPECT_EQ(probed[i].XHot, unsigned(sample.Infos[i].HotSpot.X));
    EXPECT_EQ(probed[i].YHot, unsigned(sample.Infos[i].HotSpot.Y));
    EXPECT_EQ(probed[i].Delay, sample.Infos[i].DelayMs);
    const auto pixels = sample.Pictures[i].Pixels();
    // libXcursor hands back premultiplied ARGB words, so each is compared with the premultiplied
    // source pixel.
    for (std::size_t p = 0; p < probed[i].Pixels.size(); ++p)
      ASSERT_EQ(probed[i].Pixels[p], PremultipliedArgb(&pixels[4 * p])) << "image " << i;
  }
}

// xcursorgen makes a cursor of PNG pictures: we read its images, and list it as an animation.
TEST(Xcursor, ReadsWhatXcursorgenWrites) {
  // The shell's command -v returns non-zero when xcursorgen is not on the PATH.
  if (std::system("command -v xcursorgen >/dev/null") != 0)
    GTEST_SKIP() << "xcursorgen is not installed";
  test::TempTree tree;
  std::ofstream config(tree.Path("config"));
  std::vector<TPngImage> pictures;
  for (const int side : {16, 32})
    for (unsigned step = 0; step < 2; ++step) {
      pictures.push_back(Picture(side, step));
      const std::string name = std::to_string(side) + "_" + std::to_string(step) + ".png";
      test::WriteFile(tree.Path(name), pictures.back().SaveToBytes());
      // Each config line gives the size, hot spot x and y, the PNG file and the delay in ms: 16 0
      // step 0 is "16 8 4 16_0.png 50".
      config << side << ' ' << side / 2 << ' ' << side / 4 << ' ' << name << ' ' << 50 + step * 50
             << '\n';
    }
  config.close();
  // Runs in the temporary directory so the relative file names in the config resolve.
  ASSERT_EQ(test::RunProgram("xcursorgen", {"config", "wait"}, tree.Root(), test::StartIn::WorkDir)
                .Status,
            0);
  const Bytes file = [&] {
    std::ifstream in(tree.Path("wait"), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }();
  const TXcursorReader reader(file);
  ASSERT_EQ(reader.Images().size(), 4u);
  EXPECT_EQ(reader.FrameCount(), 2u);
  for (std::size_t i = 0; i < 4; ++i) {
    const TXcursorImage image = reader.Image(i);
    EXPECT_EQ(image.Info.HotSpot.X, int(image.Info.Width / 2));
    // Images are written 16_0, 16_1, 32_0, 32_1, so i % 2 is the step and gives delay 50 or 100.
    EXPECT_EQ(image.Info.DelayMs, 50 + (i % 2) * 50);
    ExpectSamePixels(pictures[i], image.Picture);
  }

  // The two steps count as two icons. Frame 1 holds both sizes, and its 32-pixel image has hot
  // spot (32/2, 32/4) = (16, 8).
  EXPECT_EQ(CountIcons(tree.Path("wait")).Icons, 2);
  TFileIcons icons(tree.Path("wait"));
  ASSERT_EQ(icons.Count(), 2);
  TKIcon frame;
  icons.Load(frame, 1);
  EXPECT_TRUE(frame.Cursor());
  ASSERT_EQ(frame.IconCount(), 2);
  EXPECT_EQ(frame.Widths(1), 32);
  EXPECT_EQ(frame.HotSpot(1), (TPoint{16, 8}));
}

// Every fault is EXcursor, read within the file: never a crash, never a wild allocation.
TEST(Xcursor, DamagedFilesAreRefused) {
  const Bytes sound = WriteSample().File;
  // Each case copies the sound file and overwrites one 32-bit little-endian field.
  const auto patched = [&](std::size_t At, std::uint32_t Value) {
    Bytes file = sound;
    PatchLE(file, At, Value, 4);
    return file;
  };
  // The 16-byte file header is followed by 12 bytes per table entry for 7 images, so the first
  // chunk starts at byte 100.
  const std::size_t firstChunk = 16 + 12 * 7;
  const struct {
    const char *Name;
    Bytes File;
  } cases[] = {
      {"no magic", patched(0, 0x12345678)},
      {"short header", Bytes(sound.begin(), sound.begin() + 10)},
      {"header size beyond the file", patched(4, 0x7FFFFFFF)},
      {"huge count", patched(12, 0xFFFFFFFF)},
      {"table cut", Bytes(sound.begin(), sound.begin() + 40)},
      {"chunk outside", patched(16 + 8, 0xFFFFFF00)},
      {"pixels cut", Bytes(sound.begin(), sound.end() - 1)},
      {"chunk of another size", patched(firstChunk + 8, 99)},
      {"zero width", patched(firstChunk + 16, 0)},
      {"giant height", patched(firstChunk + 20, 0x7FFF)},
      {"no images", patched(12, 0)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    // Every image is read, so faults in the chunks surface as well as faults in the header and
    // table.
    const auto read = [&] {
      const TXcursorReader reader(c.File);
      for (std::size_t i = 0; i < reader.Images().size(); ++i)
        reader.Image(i);
    };
    EXPECT_THROW(read(), EXcursor);
  }
}

TEST(Xcursor, TooManySizesAreRefused) {
  std::vector<TXcursorImageInfo> infos;
  // MaxXcursorSizes + 1 distinct nominal sizes (1, 2, …), one more than the reader accepts; the
  // writer still writes them.
  for (std::uint32_t i = 0; i <= MaxXcursorSizes; ++i)
    infos.push_back({i + 1, 1, 1, {}, 0});
  TMemoryStream stream;
  TXcursorWriter writer(stream, infos);
  TPngImage pixel;
  pixel.SetSize(1, 1);
  for (std::size_t i = 0; i < infos.size(); ++i)
    writer.Add(pixel, {}, 0);
  Bytes file(static_cast<std::size_t>(stream.GetSize()));
  stream.SetPosition(0);
  stream.ReadBuffer(file.data(), stream.GetSize());
  EXPECT_THROW(TXcursorReader{file}, EXcursor);
}

} // namespace
} // namespace glyx
