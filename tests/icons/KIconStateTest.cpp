// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The icon container's state: choice of the current image, extents, setters, Delete, Assign.
#include "icons/KIcon.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/rtl/Exceptions.h"
#include "support/IcoBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace glyx {
namespace {

using test::IcoBuilder;

struct Image {
  int Size, Bpp;
};

// An icon of square bitmap images, loaded into Icon.
void Load(TKIcon &Icon, std::initializer_list<Image> Images) {
  IcoBuilder builder;
  for (const Image &image : Images)
    builder.AddBitmap(image.Size, image.Size, image.Bpp);
  test::LoadIcon(Icon, builder.Build());
}

struct ChoiceCase {
  const char *Name;
  std::vector<Image> Images;
  TKIconDimension Requested;
  int DisplayBpp;
  int Current;
};

// Each case builds a fresh icon and checks which image the load makes current. For example, "too
// deep for a 16-bit display" expects the 8-bit image at index 0 where a 32-bit display takes index
// 1. "every image skipped" expects index 0 as well.
TEST(UpdateMetrics, ChoosesTheImageForTheRequestedSizeAndDisplay) {
  const ChoiceCase cases[] = {
      {"smaller loses to exact", {{16, 32}, {32, 32}}, {32, 32}, 32, 1},
      {"larger costs per pixel", {{16, 32}, {32, 32}}, {24, 24}, 32, 0},
      {"later wins a tie", {{32, 32}, {32, 32}}, {32, 32}, 32, 1},
      {"floor rises without reset of best", {{32, 8}, {48, 32}, {16, 32}}, {32, 32}, 32, 0},
      {"deeper exact image wins", {{32, 8}, {32, 32}}, {32, 32}, 32, 1},
      {"too deep for a 16-bit display", {{32, 8}, {32, 32}}, {32, 32}, 16, 0},
      {"every image skipped", {{16, 32}, {32, 8}}, {32, 32}, 16, 0},
      {"shallower than the floor", {{16, 8}, {32, 4}}, {32, 32}, 32, 0},
  };
  // Each case is looped over rather than written as separate tests, and c.Name is streamed into
  // each expectation so a failure names its case.
  for (const ChoiceCase &c : cases) {
    // The display depth is process-wide and is set before the icon exists, because the same images
    // give a different choice on a 16-bit and a 32-bit display.
    SetDisplayBpp(c.DisplayBpp);
    TKIcon icon;
    // The requested size is set before loading because the choice happens during the load.
    icon.SetRequestedSize(c.Requested);
    IcoBuilder builder;
    for (const Image &image : c.Images)
      builder.AddBitmap(image.Size, image.Size, image.Bpp);
    test::LoadIcon(icon, builder.Build());
    EXPECT_EQ(icon.CurrentIndex(), c.Current) << c.Name;
  }
  // Restores the 32-bit display depth so tests that run later do not inherit the last case's
  // 16-bit setting.
  SetDisplayBpp(32);
}

// Spacing defaults to 2, so stacking all three images vertically gives 16 + 2 + 32 + 2 + 48 = 100
// high and 48 wide. Laying them out horizontally swaps this to 100 wide and 48 high, and spacing 0
// gives 16 + 32 + 48 = 96.
TEST(UpdateMetrics, ExtentsFollowDisplayAllAndDirection) {
  TKIcon icon;
  Load(icon, {{16, 32}, {32, 32}, {48, 32}});
  EXPECT_EQ(icon.MaxWidth(), 48);
  EXPECT_EQ(icon.MaxHeight(), 48);
  // The default requested size is 32x32, so the 32-pixel image at index 1 is current and Width
  // reports only that image while DisplayAll is off.
  EXPECT_EQ(icon.Width(), 32); // the current image

  icon.SetDisplayAll(true);
  EXPECT_EQ(icon.MaxWidth(), 48);
  EXPECT_EQ(icon.MaxHeight(), 16 + 2 + 32 + 2 + 48);
  icon.SetDisplayHorz(true);
  EXPECT_EQ(icon.Width(), 100);
  EXPECT_EQ(icon.Height(), 48);
  icon.SetSpacing(0);
  EXPECT_EQ(icon.Width(), 96);
}

// Same sets a value the icon already holds (the defaults or the loaded state), Different sets a
// new one. Exactly one OnChange must follow, and none before it.
TEST(Setters, ChangeEventFiresOnlyForAChange) {
  struct Case {
    const char *Name;
    std::function<void(TKIcon &)> Same, Different;
  };
  const Case cases[] = {
      {"DisplayAll", [](TKIcon &i) { i.SetDisplayAll(false); },
       [](TKIcon &i) { i.SetDisplayAll(true); }},
      {"DisplayHorz", [](TKIcon &i) { i.SetDisplayHorz(false); },
       [](TKIcon &i) { i.SetDisplayHorz(true); }},
      {"IconDrawStyle", [](TKIcon &i) { i.SetIconDrawStyle(idsNormal); },
       [](TKIcon &i) { i.SetIconDrawStyle(idsMaskOnly); }},
      {"OptimalIcon", [](TKIcon &i) { i.SetOptimalIcon(true); },
       [](TKIcon &i) { i.SetOptimalIcon(false); }},
      {"OverSizeWeight", [](TKIcon &i) { i.SetOverSizeWeight(1000.0f); },
       [](TKIcon &i) { i.SetOverSizeWeight(NAN); }},
      {"Spacing", [](TKIcon &i) { i.SetSpacing(2); }, [](TKIcon &i) { i.SetSpacing(3); }},
      {"StretchEnabled", [](TKIcon &i) { i.SetStretchEnabled(true); },
       [](TKIcon &i) { i.SetStretchEnabled(false); }},
      {"RequestedSize",
       [](TKIcon &i) {
         // A zero width is expected to be refused like the negative height in the plain-field
         // test, so the size stays put and nothing fires.
         i.SetRequestedSize({0, 32});
       },
       [](TKIcon &i) {
         // 32x32 equals the default, yet this call is expected to fire the event.
         i.SetRequestedSize({32, 32});
       }}, // unchanged but valid: fires
      {"HotSpot",
       [](TKIcon &i) {
         i.SetHotSpot(0, {0, 0});
       },
       [](TKIcon &i) {
         // The hot spot of image 0 moves from (0, 0) to (1, 2), which counts as a change.
         i.SetHotSpot(0, {1, 2});
       }},
      {"CurrentIndex", [](TKIcon &i) { i.SetCurrentIndex(5); },
       [](TKIcon &i) { i.SetCurrentIndex(0); }},
  };
  // Every case gets a new icon with two images, so indexes 0 and 1 exist and events from earlier
  // cases cannot leak into the count.
  for (const Case &c : cases) {
    TKIcon icon;
    Load(icon, {{16, 32}, {32, 32}});
    int changes = 0;
    // The handler also checks that the sender is the icon itself and not some copy.
    icon.OnChange = [&](TGraphic &Sender) {
      EXPECT_EQ(&Sender, &icon);
      ++changes;
    };
    c.Same(icon);
    EXPECT_EQ(changes, 0) << c.Name;
    c.Different(icon);
    EXPECT_EQ(changes, 1) << c.Name;
  }
}

TEST(Setters, PlainFieldsAndTheirRules) {
  TKIcon icon;
  EXPECT_EQ(icon.AlignStyle(), asCenter);
  EXPECT_EQ(icon.RequestedSize(), (TKIconDimension{32, 32}));
  EXPECT_FLOAT_EQ(icon.OverSizeWeight(), 1000.0f);
  EXPECT_TRUE(icon.InHandleFullAlpha());
  EXPECT_TRUE(icon.StretchEnabled());
  EXPECT_EQ(icon.Spacing(), 2);
  EXPECT_EQ(icon.Description(), "Icons");
  EXPECT_EQ(icon.FileFilter(), "*.ico");
  EXPECT_TRUE(icon.Empty());
  EXPECT_TRUE(icon.Transparent());
  // The icon reports itself transparent even after being told otherwise.
  icon.SetTransparent(false);
  EXPECT_TRUE(icon.Transparent());

  // Only these depths are accepted; 0 is among them and reads back as 0.
  for (int bpp : {1, 4, 8, 32, 0}) {
    icon.SetInHandleBpp(bpp);
    EXPECT_EQ(icon.InHandleBpp(), bpp);
  }
  icon.SetInHandleBpp(8);
  // Each unsupported depth is ignored, so the value set just before (8) survives all four calls.
  for (int bpp : {16, 24, 2, -1})
    icon.SetInHandleBpp(bpp);
  EXPECT_EQ(icon.InHandleBpp(), 8);

  // A negative height makes the whole pair be refused, so the width 24 is not kept either.
  icon.SetRequestedSize({24, -1});
  EXPECT_EQ(icon.RequestedSize(), (TKIconDimension{32, 32}));
}

// With OptimalIcon on, the container chooses again after any index change. With it off, an
// explicit in-range index sticks, and an out-of-range one is ignored.
TEST(CurrentIndex, StaysOnlyWhenTheContainerDoesNotChoose) {
  TKIcon icon;
  Load(icon, {{16, 32}, {32, 32}, {48, 32}});
  EXPECT_EQ(icon.CurrentIndex(), 1);
  icon.SetCurrentIndex(2);
  EXPECT_EQ(icon.CurrentIndex(), 1); // chosen again
  icon.SetOptimalIcon(false);
  icon.SetCurrentIndex(2);
  EXPECT_EQ(icon.CurrentIndex(), 2);
  icon.SetCurrentIndex(3);
  EXPECT_EQ(icon.CurrentIndex(), 2);
  // Deleting the current image (index 2 of three) leaves the index out of range, and the icon
  // falls back to 0.
  icon.Delete(2);
  EXPECT_EQ(icon.CurrentIndex(), 0); // out of range after the delete
}

TEST(Delete, ReleasesTheImageAndClosesTheGap) {
  // Counts live GDI objects before the icon exists, so the checks below measure only what this
  // icon holds.
  const std::size_t before = GdiLiveObjectCount();
  {
    TKIcon icon;
    Load(icon, {{16, 4}, {32, 8}, {48, 32}});
    // The handles of the last image are kept to show that deleting index 1 moves that image down
    // without recreating it.
    const TKIconHandles last = icon.Handles(2);
    // Indexes -1 and 3 lie outside the three images and leave the icon untouched.
    icon.Delete(-1);
    icon.Delete(3);
    EXPECT_EQ(icon.IconCount(), 3);
    icon.Delete(1);
    EXPECT_EQ(icon.IconCount(), 2);
    EXPECT_EQ(icon.Handles(1), last);
    EXPECT_EQ(icon.GetIconData(1).Bpp, 32);
    // Two images remain, and together they account for four live GDI objects.
    EXPECT_EQ(GdiLiveObjectCount(), before + 4);
    icon.Delete(0);
    icon.Delete(0);
    EXPECT_TRUE(icon.Empty());
    // An empty icon has no current image (-1) and zero extents.
    EXPECT_EQ(icon.CurrentIndex(), -1);
    EXPECT_EQ(icon.Width(), 0);
    EXPECT_EQ(GdiLiveObjectCount(), before);
    // A fresh image is loaded before the scope ends, so the final count checks release by the
    // destructor rather than by Delete.
    Load(icon, {{16, 4}});
  }
  EXPECT_EQ(GdiLiveObjectCount(), before); // the destructor releases the rest
}

// With one image, -1 and 1 fall on both sides of the valid range, and every read there returns
// zeroed values and null handles.
TEST(ReadsOutOfRange, GiveZeroes) {
  TKIcon icon;
  Load(icon, {{16, 4}});
  for (int index : {-1, 1}) {
    EXPECT_EQ(icon.Dimensions(index), (TKIconDimension{0, 0}));
    EXPECT_EQ(icon.Widths(index), 0);
    EXPECT_EQ(icon.HotSpot(index), (TPoint{0, 0}));
    EXPECT_EQ(icon.Handles(index), TKIconHandles{});
    const TKIconData data = icon.GetIconData(index);
    EXPECT_EQ(data.Width, 0);
    EXPECT_FALSE(data.iXOR);
  }
  icon.SetHotSpot(1, {3, 3}); // ignored
}

// The source has options that differ from the defaults, two images with hot spots, and a current
// index that sticks because OptimalIcon is off.
TEST(Assign, CopiesImagesAndOptionsThroughTheFormat) {
  TKIcon source;
  source.SetOptimalIcon(false);
  source.SetSpacing(7);
  source.SetDisplayHorz(true);
  source.SetRequestedSize({16, 16});
  // The cursor flag is set before the load, and the built file is itself a cursor, so the hot
  // spots are kept.
  source.SetCursor(true);
  test::LoadIcon(source, IcoBuilder()
                             .Cursor()
                             .AddBitmap(16, 16, 4)
                             .HotSpot(1, 2)
                             .AddPng(48, 48)
                             .HotSpot(3, 32)
                             .Build());
  source.SetCurrentIndex(1);

  TKIcon copy;
  int changes = 0;
  copy.OnChange = [&](TGraphic &) { ++changes; };
  // One Assign fires exactly one change event on the target.
  copy.Assign(&source);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(copy.IconCount(), 2);
  EXPECT_EQ(copy.CurrentIndex(), 1);
  EXPECT_TRUE(copy.Cursor());
  EXPECT_FALSE(copy.OptimalIcon());
  EXPECT_EQ(copy.Spacing(), 7);
  // DisplayHorz is not carried over, while the spacing, requested size and OptimalIcon are.
  EXPECT_FALSE(copy.DisplayHorz());
  EXPECT_EQ(copy.RequestedSize(), (TKIconDimension{16, 16}));
  EXPECT_EQ(copy.HotSpot(0), (TPoint{1, 2}));
  // The copy holds its own GDI handles, yet it saves to the same bytes as the source.
  EXPECT_NE(copy.Handles(0).hXOR, source.Handles(0).hXOR); // own copies
  EXPECT_EQ(test::SaveIcon(copy), test::SaveIcon(source));

  // Self-assignment keeps both images and fires no event, which the count of 2 after the next
  // Assign confirms.
  copy.Assign(&copy); // itself: unchanged
  EXPECT_EQ(copy.IconCount(), 2);

  // Assigning null empties the icon and fires the second event.
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  EXPECT_EQ(changes, 2);

  TPngImage png;
  try {
    // An unrelated graphic type is refused with EConvertError, and FAIL catches the case where no
    // exception is thrown.
    copy.Assign(&png);
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TPngImage to a TKIcon");
  }
}

} // namespace
} // namespace glyx
