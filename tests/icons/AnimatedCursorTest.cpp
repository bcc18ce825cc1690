// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Animated cursors: the chunks read from the RIFF form, and each frame as one icon of the file.
#include "icons/AnimatedCursor.h"
#include "icons/IconCount.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "support/AniBuilder.h"
#include "support/IcoBuilder.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::AniBuilder;
using test::Bytes;
using test::IcoBuilder;

// A cursor image with hot spot (3, 5), whose X the file test reads back; Seed varies the pixels so
// that two frames of one size differ.
Bytes CursorFrame(int Size, unsigned Seed) {
  return IcoBuilder().Cursor().AddBitmap(Size, Size, 4, Seed).HotSpot(3, 5).Build();
}

AniBuilder ThreeFrames() {
  AniBuilder ani;
  // Two 32-pixel cursor frames and a plain 16-pixel icon, so the tests can tell a cursor frame
  // from an icon frame by Cursor() and Widths().
  ani.Frames = {CursorFrame(32, 1), CursorFrame(32, 2), IcoBuilder().AddBitmap(16, 16, 8).Build()};
  return ani;
}

TEST(ReadAnimatedCursor, ReadsFramesRatesAndSequence) {
  AniBuilder ani = ThreeFrames();
  // Four steps over three frames; the step at index 3 shows frame 1 at rate 8.
  ani.Sequence = {0, 1, 2, 1};
  ani.Rates = {5, 6, 7, 8};
  const Bytes bytes = ani.Build();
  const TAnimatedCursor read = ReadAnimatedCursor(bytes);
  ASSERT_EQ(read.Frames.size(), 3u);
  // The reader hands a frame back byte for byte as it was stored.
  EXPECT_TRUE(std::equal(read.Frames[2].begin(), read.Frames[2].end(), ani.Frames[2].begin(),
                         ani.Frames[2].end()));
  EXPECT_EQ(read.StepCount(), 4u);
  EXPECT_EQ(read.FrameOfStep(3), 1u);
  EXPECT_EQ(read.RateOfStep(3), 8u);

  // Without rate and sequence chunks every frame shows once, at the header's rate.
  AniBuilder plain = ThreeFrames();
  plain.Info = false;
  const Bytes plainBytes = plain.Build();
  const TAnimatedCursor simple = ReadAnimatedCursor(plainBytes);
  EXPECT_EQ(simple.StepCount(), 3u);
  EXPECT_EQ(simple.FrameOfStep(2), 2u);
  EXPECT_EQ(simple.RateOfStep(2), 10u);
}

TEST(ReadAnimatedCursor, DamagedFormsAreRefusedWithTheReason) {
  // Each case starts from the three valid frames and changes one thing, so the reason seen belongs
  // to that change.
  const auto built = [](const std::function<void(AniBuilder &)> &Change) {
    AniBuilder ani = ThreeFrames();
    Change(ani);
    return ani.Build();
  };
  Bytes truncated = built([](AniBuilder &) {});
  // Cutting 20 bytes off the end leaves the last chunk claiming more than the file holds.
  truncated.resize(truncated.size() - 20);
  Bytes noHeader = built([](AniBuilder &) {});
  // Overwrites the first byte of the first "anih" tag so that no header chunk is found.
  noHeader[std::search(noHeader.begin(), noHeader.end(), std::begin("anih"),
                       std::begin("anih") + 4) -
           noHeader.begin()] = 'x';
  Bytes shortHeader;
  test::AppendChunk(shortHeader, "anih", Bytes(20));
  // The RIFF size 32 covers "ACON" (4), the chunk header (8) and its 20 bytes, so only the
  // header's length is wrong.
  shortHeader.insert(shortHeader.begin(), {'R', 'I', 'F', 'F', 32, 0, 0, 0, 'A', 'C', 'O', 'N'});
  const struct {
    const char *Name;
    Bytes File;
    std::string Reason;
  } cases[] = {
      {"truncated frame", truncated, "a chunk lies outside the file"},
      {"no header", noHeader, "the header is missing"},
      {"short header", shortHeader, "the header is short"},
      {"raw frames", built([](AniBuilder &A) { A.Flags = 0; }),
       "its frames are raw bitmaps, not icons"},
      {"no frames", built([](AniBuilder &A) { A.Frames.clear(); }), "it holds no frames"},
      {"rates short", built([](AniBuilder &A) {
         // Two rates for three steps, since without a sequence each of the three frames is one
         // step.
         A.Rates = {{1, 2}};
       }),
       "the rate chunk does not hold one value per step"},
      {"steps many", built([](AniBuilder &A) { A.Sequence = {{0}}, A.Steps = MaxAnimationSteps; }),
       "the seq chunk does not hold one value per step"},
      {"steps beyond the bound", built([](AniBuilder &A) { A.Steps = MaxAnimationSteps + 1; }),
       "it announces 262145 steps, more than 262144"},
      {"frames beyond the bound", built([](AniBuilder &A) {
         // One frame more than the bound, each a six-byte stub, with Steps set to 1 so that only
         // the frame count breaks the bound.
         A.Frames.resize(MaxAnimationSteps + 1, Bytes{0, 0, 1, 0, 0, 0});
         A.Steps = 1;
       }),
       "it holds 262145 frames, more than 262144"},
      {"missing frame", built([](AniBuilder &A) {
         // Step 1 names frame 3, but the frames run from 0 to 2.
         A.Sequence = {{0, 3}};
       }),
       "step 1 shows frame 3, which is missing"},
      {"no RIFF", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},
       "it is no RIFF file of form ACON"},
  };
  // Each case must throw EAnimatedCursor with the full reason; a read that succeeds is reported by
  // the case's name.
  for (const auto &c : cases) {
    try {
      ReadAnimatedCursor(c.File);
      ADD_FAILURE() << c.Name << " was read";
    } catch (const EAnimatedCursor &e) {
      EXPECT_EQ(std::string(e.what()), "Damaged animated cursor: " + c.Reason) << c.Name;
    }
  }
}

TEST(ReadAnimatedCursor, ARiffSizeBeyondTheFileReadsToItsEnd) {
  Bytes bytes = ThreeFrames().Build();
  // Bytes 4 to 6 are the low three bytes of the little-endian RIFF size; set to 0xFF they make the
  // size run past the file, and the reader stops at the file's end instead of refusing it.
  bytes[4] = bytes[5] = bytes[6] = 0xFF;
  EXPECT_EQ(ReadAnimatedCursor(bytes).Frames.size(), 3u);
}

TEST(AnimatedCursorFile, EachFrameIsOneIconOfTheFile) {
  test::TempTree tree;
  const fs::path file = test::WriteFile(tree.Path("spin.ani"), ThreeFrames().Build());
  // The three frames count as three icons, with an empty error.
  EXPECT_EQ(CountIcons(file).Icons, 3);
  EXPECT_EQ(CountIcons(file).Error, "");

  TKIcon icon;
  LoadIconOfFile(icon, file, 1);
  EXPECT_TRUE(icon.Cursor());
  EXPECT_EQ(icon.HotSpot(0).X, 3);
  // Frame 2 is the plain 16-pixel icon, so the loaded image is no cursor.
  LoadIconOfFile(icon, file, 2);
  EXPECT_FALSE(icon.Cursor());
  EXPECT_EQ(icon.Widths(0), 16);
  // Index 3 is one past the last frame; the inner catch checks the message and rethrows so that
  // EXPECT_THROW still sees the Exception.
  EXPECT_THROW(
      {
        try {
          LoadIconOfFile(icon, file, 3);
        } catch (const Exception &e) {
          EXPECT_STREQ(e.what(), "Invalid icon resource index");
          throw;
        }
      },
      Exception);

  const TFileIcons icons(file);
  ASSERT_EQ(icons.Count(), 3);
  icons.Load(icon, 0);
  EXPECT_EQ(icon.Widths(0), 32);
}

TEST(AnimatedCursorFile, ADamagedFrameOrFormIsTheCountsError) {
  test::TempTree tree;
  AniBuilder badFrame = ThreeFrames();
  // Count(3) makes the second frame announce more images than it stores; the count's error is the
  // icon reader's reason for that frame.
  badFrame.Frames[1] = IcoBuilder().AddBitmap(16, 16, 4).Count(3).Build();
  const fs::path frame = test::WriteFile(tree.Path("frame.ani"), badFrame.Build());
  EXPECT_EQ(CountIcons(frame).Error, "Damaged icon file: image 2 lies outside the file");

  AniBuilder noFrames = ThreeFrames();
  noFrames.Frames.clear();
  const fs::path empty = test::WriteFile(tree.Path("empty.ani"), noFrames.Build());
  // A form without frames gives the animated-cursor reason as the count's error, and loading index
  // 0 throws that same type.
  EXPECT_EQ(CountIcons(empty).Error, "Damaged animated cursor: it holds no frames");
  TKIcon icon;
  EXPECT_THROW(LoadIconOfFile(icon, empty, 0), EAnimatedCursor);
  EXPECT_EQ(TFileIcons(empty).Count(), 1); // the one try that says why
}

} // namespace
} // namespace glyx
