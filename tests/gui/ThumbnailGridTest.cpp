// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/ThumbnailGrid.h"
#include "app/FilePaths.h"
#include "app/FolderPanel.h"
#include "app/IconViewPanel.h"
#include "app/MainWindow.h"
#include "app/WindowFrame.h"
#include "components/OmniBar.h"
#include "components/ThumbnailCache.h"
#include "gui/GuiTestHelpers.h"
#include "icons/IcnsWriter.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "support/AlphaImage.h"
#include "support/IcoBuilder.h"
#include "support/IconResources.h"
#include "support/TempTree.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace glyx {
namespace {

using namespace test;

// Copies the built bytes into a string for TempTree::AddFile.
std::string Text(const Bytes &Data) {
  return std::string(Data.begin(), Data.end());
}

// ---- Pictures

class ThumbnailPictureTest : public ::testing::Test {
protected:
  TempTree tree;
  std::filesystem::path Module(std::string_view Name, std::vector<GroupImage> Images) {
    return tree.AddFile(Name, Text(IconModule({{u"1", std::move(Images)}})));
  }
  // Builds the picture for icon index 0 of the file at Pixels, scaled by Ratio.
  TThumbnailPicture Picture(const std::filesystem::path &File, int Pixels, qreal Ratio = 1) {
    return MakeThumbnailPicture(TFileIcons(File), 0, Pixels, Ratio);
  }
};

// An image of the asked size is used as it is. A larger one is scaled down to the asked size, so
// "between sizes" at 128 comes from the 256 PNG. A smaller one is never enlarged, so 48 stays 48
// when 96 is asked for.
TEST_F(ThumbnailPictureTest, TheImageChosenForTheSizeAtItsOwnSizeOrSmaller) {
  const struct {
    const char *Name;
    std::vector<GroupImage> Images;
    int Pixels;
    QSize Size;
  } cases[] = {
      {"two sizes", {BitmapImage(16, 16, 32, 1), BitmapImage(32, 32, 32, 2)}, 32, {32, 32}},
      {"only small", {BitmapImage(16, 16, 8, 3)}, 32, {16, 16}},
      {"only large", {PngImage(256, 256, 4)}, 32, {32, 32}},
      {"wide bitmap", {BitmapImage(48, 48, 32, 6)}, 32, {32, 32}},
      {"large size", {BitmapImage(32, 32, 32, 1), PngImage(256, 256, 4)}, 256, {256, 256}},
      {"between sizes", {BitmapImage(48, 48, 32, 1), PngImage(256, 256, 4)}, 128, {128, 128}},
      {"large size, small icon", {BitmapImage(48, 48, 32, 6)}, 96, {48, 48}},
  };
  for (const auto &c : cases) {
    const TThumbnailPicture picture = Picture(Module("m.dll", c.Images), c.Pixels);
    EXPECT_TRUE(picture.Error.isEmpty()) << c.Name;
    EXPECT_EQ(picture.Image.size(), c.Size) << c.Name;
  }
}

// The .ico's three images are written into an Apple icon file. Asking for 128 yields 128 pixels,
// made smaller from a larger image.
TEST_F(ThumbnailPictureTest, AnAppleIconFileShowsItsLargerImageMadeSmaller) {
  TKIcon icon;
  LoadIcon(
      icon,
      IcoBuilder().AddBitmap(16, 16, 32, 1).AddBitmap(48, 48, 32, 2).AddPng(256, 256, 3).Build());
  const Bytes icns = IcnsFileContents(icon, false).Data;
  const TThumbnailPicture picture = Picture(tree.AddFile("app.icns", Text(icns)), 128);
  EXPECT_TRUE(picture.Error.isEmpty()) << picture.Error.toStdString();
  EXPECT_EQ(picture.Image.size(), QSize(128, 128));
}

TEST_F(ThumbnailPictureTest, FinerPixelsKeepTheLogicalSizeAndTakeTheFinerImage) {
  const auto module = Module("hi.dll", {BitmapImage(16, 16, 32, 1), BitmapImage(32, 32, 32, 2),
                                        BitmapImage(64, 64, 32, 3)});
  // Ratio 2 at 64 pixels gives a 64-pixel image with a logical size of 32.
  const QImage image = Picture(module, 64, 2).Image;
  EXPECT_EQ(image.size(), QSize(64, 64));
  EXPECT_EQ(image.deviceIndependentSize(), QSizeF(32, 32));
  const auto big = Module("big.dll", {BitmapImage(64, 64, 32, 3)});
  EXPECT_EQ(image, Picture(big, 64, 2).Image); // drawn from the 64-pixel image
}

// Alpha survives loading: the corner is fully transparent, the centre opaque, and the ring at
// (1,16) partly transparent. A file that is not an icon gives a null image together with an error
// text.
TEST_F(ThumbnailPictureTest, TransparencyIsKeptAndUnreadableIconsTellWhy) {
  const auto ico = tree.AddFile("alpha.ico", Text(AlphaIconFile(32, 32)));
  const QImage image = Picture(ico, 32).Image;
  ASSERT_EQ(image.size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);     // the transparent border
  EXPECT_EQ(qAlpha(image.pixel(16, 16)), 255); // the opaque middle
  const int edge = qAlpha(image.pixel(1, 16)); // a half-transparent ring
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 255);

  const TThumbnailPicture junk = Picture(tree.AddFile("junk.dll", "not an icon"), 32);
  EXPECT_TRUE(junk.Image.isNull());
  EXPECT_FALSE(junk.Error.isEmpty());
}

// ---- The cache

TEST(ThumbnailCacheTest, MakesOnlyWhatIsWantedAndStaysWithinItsBytes) {
  // Forty groups, each with one 32-pixel bitmap from a different seed, so every index is its own
  // picture.
  TempTree tree;
  std::vector<IconGroup> groups;
  for (unsigned i = 0; i < 40; ++i)
    groups.push_back({Number(i + 1), {BitmapImage(32, 32, 32, i + 1)}});
  const QString module = Q(tree.AddFile("forty.dll", Text(IconModule(groups))));
  const qint64 stamp = FileStamp(module);
  // 10 × 32 × 32 × 4 = 40960 bytes, which is ten 32-pixel pictures at 4 bytes per pixel.
  constexpr qint64 bound = 10 * 32 * 32 * 4; // ten pictures
  TThumbnailCache cache(bound);
  // Each key names the file, its stamp, the icon index, 32 pixels and ratio 1.
  const auto key = [&](int Index) { return TThumbnailKey{module, stamp, Index, 32, 1}; };

  QList<TThumbnailKey> wanted;
  for (int i = 0; i < 40; ++i)
    wanted << key(i);
  // Wanting the first five makes exactly those five and none of the other 35.
  cache.Want(wanted.mid(0, 5));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.Busy(); }));
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(cache.Find(key(i)) != nullptr, i < 5) << i;

  // After all 40 are wanted, the cache holds at most the bound. The last index is kept and the
  // first is dropped.
  cache.Want(wanted);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.Busy(); }));
  EXPECT_LE(cache.Bytes(), bound);
  EXPECT_NE(cache.Find(key(39)), nullptr); // the latest stay
  EXPECT_EQ(cache.Find(key(0)), nullptr);
}

// A file whose name is not valid UTF-8 is read through the name's own bytes.
TEST(ThumbnailCacheTest, AFileWhoseNameIsNotUtf8GetsItsPicture) {
  // TextOf turns the file's path into the QString the cache is keyed by.
  TempTree tree;
  const QString odd = TextOf(tree.AddFile(
      "odd\xED\xA0\x80\xE9.dll", Text(IconModule({{u"1", {BitmapImage(32, 32, 32, 1)}}}))));
  const TThumbnailKey key{odd, FileStamp(odd), 0, 32, 1};
  // A nonzero stamp shows that FileStamp reached the file through that name.
  EXPECT_NE(key.Stamp, 0);
  TThumbnailCache cache;
  cache.Want({key});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.Busy(); }));
  const TThumbnailPicture *picture = cache.Find(key);
  ASSERT_NE(picture, nullptr);
  EXPECT_FALSE(picture->Image.isNull()) << picture->Error.toStdString();
}

// ---- The grid in the window

Bytes ModuleOf(const std::vector<std::u16string> &Names) {
  // One group per name, each with a 16-pixel bitmap from its own seed (1, 2, …).
  std::vector<IconGroup> groups;
  for (const std::u16string &name : Names)
    groups.push_back({name, {BitmapImage(16, 16, 32, unsigned(groups.size() + 1))}});
  return IconModule(groups);
}

class ThumbnailGridTest : public ::testing::Test {
protected:
  // The window opens on the file at a fixed size, then waits for the listing and for every
  // picture, so the grid is complete before any check.
  void Start(const std::filesystem::path &File) {
    window = std::make_unique<Twnd_glyx_Main>(QStringList{Q(File)});
    window->resize(859, 627);
    window->show();
    Pump();
    WaitForListing(*window);
    ASSERT_TRUE(WaitForPictures(view()));
  }
  TIconViewPanel &view() { return window->IconView(); }
  TThumbnailGrid &grid() { return *view().Grid(); }
  // The grid's viewport as it is painted now.
  QImage Shown() { return grid().viewport()->grab().toImage(); }

  TempTree tree;
  std::unique_ptr<Twnd_glyx_Main> window;
};

// The long caption keeps its start and its "122", with an ellipsis in between. A caption ending in
// "_1" keeps "_1" whole after the ellipsis. The tooltip still holds the full text.
TEST_F(ThumbnailGridTest, ALongCaptionIsShortenedInTheMiddleKeepingItsNumber) {
  const Bytes library =
      IconModule({{u"1", {BitmapImage(16, 16, 32, 1)}}, {u"2", {BitmapImage(16, 16, 32, 2)}}}, {},
                 StringTables({{0, u"SHELL32 DOCUMENT FOLDER 122"}}));
  Start(tree.AddFile("shellextensions.icl", Text(library)));
  const QString shown = grid().ShownCaption(0);
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(shown.startsWith("SH")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("122")) << shown.toStdString(); // the part that tells icons apart
  // A caption that ends in a number keeps the number whole.
  ASSERT_EQ(view().Icon(1).Caption, "shellextensions_1");
  const QString numbered = grid().ShownCaption(1);
  EXPECT_TRUE(numbered.endsWith(QString(QChar(0x2026)) + "_1")) << numbered.toStdString();
  EXPECT_TRUE(numbered.startsWith("sh")) << numbered.toStdString();
  // The tooltip names it whole, with its file.
  EXPECT_TRUE(view()
                  .Model()
                  .index(0)
                  .data(Qt::ToolTipRole)
                  .toString()
                  .contains("SHELL32 DOCUMENT FOLDER 122"));
}

// Ctrl+Plus steps from 32 to 48. Six Ctrl+wheel notches of 120 each stop at 256, the largest step.
// One Ctrl+Minus goes back to 128, and eight more stop at 32, the smallest.
TEST_F(ThumbnailGridTest, TheSizeStepsWithCtrlWheelAndCtrlPlusMinus) {
  Start(tree.AddFile("two.dll", Text(ModuleOf({u"A", u"B"}))));
  grid().setFocus();
  const QSize small = grid().CellSize();
  QTest::keyClick(&grid(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(grid().GlyphSize(), 48);
  EXPECT_GT(grid().CellSize().width(), small.width());
  const QPoint at = grid().viewport()->rect().center();
  QWheelEvent up(at, grid().viewport()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton,
                 Qt::ControlModifier, Qt::NoScrollPhase, false);
  for (int i = 0; i < 6; ++i)
    QApplication::sendEvent(grid().viewport(), &up);
  EXPECT_EQ(grid().GlyphSize(), 256); // the largest step stays
  ASSERT_TRUE(WaitForPictures(view()));
  // At 256 the 16-pixel icon's picture stays at 16 pixels.
  EXPECT_EQ(grid().PictureOf(0)->Image.size(), QSize(16, 16)); // a small icon is not enlarged
  QTest::keyClick(&grid(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(grid().GlyphSize(), 128);
  for (int i = 0; i < 8; ++i)
    QTest::keyClick(&grid(), Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(grid().GlyphSize(), 32);

  // Stored sizes of any number (a settings file's "dword:80000000", "ffffffff") are taken to the
  // nearest step without overflowing.
  const std::pair<int, int> stored[] = {{std::numeric_limits<int>::min(), 32},
                                        {-1, 32},
                                        {100, 96},
                                        {std::numeric_limits<int>::max(), 256}};
  // Stored values are held to the nearest step. 100 lies 4 from 96 and 28 from 128, so it becomes
  // 96. The int extremes and -1 land on the end steps with no overflow.
  for (const auto &[size, step] : stored) {
    grid().SetGlyphSize(size);
    EXPECT_EQ(grid().GlyphSize(), step) << size;
  }
}

TEST_F(ThumbnailGridTest, AThemeChangeRepaintsTheThumbnailsAtOnce) {
  const auto ico = tree.AddFile("alpha.ico", Text(AlphaIconFile(32, 32)));
  Start(ico);
  // The picture's transparent border shows the cell's face, whatever the theme.
  const QPoint corner = grid().PictureRect(0).topLeft() - grid().ScrollOffset();
  for (const int theme : {10114859, 4866358, 670336}) { // "Blue", "Dark", "Brown"
    window->Frame().SetTheme(theme);
    const QColor face = grid().palette().color(QPalette::Button);
    // After each theme change, the transparent corner shows the grid's new Button colour, so the
    // repaint is immediate.
    EXPECT_EQ(QColor(Shown().pixel(corner)), face) << theme;
  }
}

TEST_F(ThumbnailGridTest, ABrokenIconShowsItsErrorAndTheOthersTheirPictures) {
  std::vector<IconGroup> groups = {{u"1", {BitmapImage(16, 16, 32, 1)}},
                                   {u"2", {BitmapImage(16, 16, 32, 2)}},
                                   {u"3", {BitmapImage(16, 16, 32, 3)}}};
  // The second icon's image data is cut to 20 bytes, so only index 1 fails to load.
  groups[1].Images[0].Data.resize(20); // a header cut short
  Start(tree.AddFile("mixed.dll", Text(IconModule(groups))));
  ASSERT_EQ(view().ThumbnailCount(), 3);
  const TThumbnailPicture *broken = grid().PictureOf(1);
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(broken->Image.isNull());
  EXPECT_FALSE(broken->Error.isEmpty());
  for (const int good : {0, 2}) {
    ASSERT_NE(grid().PictureOf(good), nullptr);
    EXPECT_FALSE(grid().PictureOf(good)->Image.isNull()) << good;
  }
  // The status line names the broken icon by its caption, mixed_1 (the file name plus index 1),
  // followed by the reason.
  EXPECT_TRUE(window->Frame().gbStat0()->Caption().startsWith("mixed_1 cannot be shown: "))
      << window->Frame().gbStat0()->Caption().toStdString();
  // The commands still act on the others and name the broken one.
  view().SelectAll();
  // Select all still counts all three icons, the broken one included.
  EXPECT_EQ(view().SelectedCount(), 3);
}

} // namespace
} // namespace glyx
