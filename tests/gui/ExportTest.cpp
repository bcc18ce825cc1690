// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's export commands, with their dialogs answered by the test.
#include "app/ExportCommands.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/MainWindow.h"
#include "app/WindowFrame.h"
#include "gui/GuiTestHelpers.h"
#include "gui/MessageBoxCatcher.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/graphics/PngImage.h"
#include "support/AlphaImage.h"
#include "support/FileSizeLimit.h"
#include "support/IconResources.h"
#include "support/PictureFiles.h"
#include "support/ReferenceIcon.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>

#include <gtest/gtest.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Sorting makes the comparisons independent of the order in which the file system lists the
// entries.
std::vector<std::string> Names(const fs::path &Folder) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(Folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A 32-bit image with half-transparent edges, as a group image.
GroupImage AlphaGroupImage() {
  const Bytes rgba = AlphaPixels(32, 32);
  // The mask is derived from the same pixels' alpha, so the bitmap and its mask agree on which
  // edge pixels are see-through.
  return {Bitmap32ImageBytes(32, 32, rgba, AlphaMask(rgba)), 32, 32, 32};
}

// A window showing the three icons of "my.icons.dll", with every dialog answered by the test:
// the folder and file it is told, and the colour it is told; each question is recorded.
class ExportTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Group "1" holds 2 images, "2" holds 3 and "3" holds 1. The tests count on this: thumbnail 1
    // is group "2", with a 16 x 16 4-bit bitmap, the 32-bit alpha image and a 48 x 48 PNG, and
    // thumbnail 2 is the single 256 x 256 PNG.
    const Bytes module =
        IconModule({{u"1", {BitmapImage(16, 16, 4, 1), BitmapImage(32, 32, 8, 2)}},
                    {u"2", {BitmapImage(16, 16, 4, 3), AlphaGroupImage(), PngImage(48, 48, 4)}},
                    {u"3", {PngImage(256, 256, 5)}}});
    Module = WriteFile(tree.Path("my.icons.dll"), module);
    Out = tree.AddFolder("out");
    window = std::make_unique<Twnd_glyx_Main>(QStringList{Q(Module)});
    window->show();
    // A few rounds of pending events run before the test waits on the listing of the module.
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
    WaitForListing(*window);
    // The tests address thumbnails 0 to 2, so the fixture stops here if the module was not listed
    // whole.
    ASSERT_EQ(window->IconView().ThumbnailCount(), 3);
    // Each dialog is replaced by a hook that records its question in Asked and answers from the
    // fixture's fields. A test therefore sets Folder, SaveAs or the colour fields before running a
    // command. An empty Folder or SaveAs plays the part of a cancelled dialog.
    window->Export().ChooseFolder = [this](const QString &Title) {
      Asked << "folder " + Title;
      return Folder;
    };
    window->Export().ChooseSaveFile = [this](const TExportCommands::TSaveDialog &Dialog,
                                             const QString &Name) {
      Asked << "save " + Dialog.DefaultExt + " " + Name + " " + Dialog.Filters.join(";");
      return SaveAs;
    };
    window->Export().ChooseColor = [this](const TKIcon &, int Index, TColor &Color,
                                          bool *Transparent) {
      // The colour is printed as a zero-padded six-digit hex number. RGB(255, 0, 0) reads
      // "0000ff", because the RGB macro puts red in the low byte. "offers-transparent" appears
      // only when the command passes a Transparent pointer.
      Asked << QString("color %1 %2 %3")
                   .arg(Index)
                   .arg(Color, 6, 16, QChar('0'))
                   .arg(Transparent ? "offers-transparent" : "opaque-only");
      // Color is both input and output: the command offers its current colour and takes the picked
      // one back.
      Color = PickedColor;
      if (Transparent)
        *Transparent = PickTransparent;
      // Returning false stands for the colour dialog being cancelled.
      return ColorConfirmed;
    };
  }
  // Clicks thumbnail Thumb and selects image Image of the image list.
  void SelectImage(int Thumb, int Image) {
    // The thumbnail click fills the image list first; only then can a row of it be made current.
    window->IconView().ThumbnailClick(Thumb);
    window->ImageList().IconBox()->setCurrentRow(Image);
  }

  TempTree tree;
  fs::path Module, Out;
  std::unique_ptr<Twnd_glyx_Main> window;
  QString Folder;
  QString SaveAs;
  // Red by default; the bitmap test composes over {255, 0, 0} and later sees it offered back as
  // "0000ff".
  TColor PickedColor = RGB(255, 0, 0);
  bool PickTransparent = false;
  bool ColorConfirmed = true;
  QStringList Asked;
};

TEST_F(ExportTest, SaveToIconAllWritesEveryIconOfTheViewAndReplacesOldFiles) {
  Folder = Q(Out);
  // Ten bytes of value 1 are not an icon. After the command this name loads as a 2-image icon,
  // which shows the old file was replaced.
  WriteFile(Out / "my.icons_1.ico", Bytes(10, 1));
  window->Export().cmSaveIcon(window->Export().pmSaveIconAll());
  EXPECT_EQ(Asked, QStringList{"folder Select target"});
  EXPECT_EQ(Names(Out),
            (std::vector<std::string>{"my.icons_0.ico", "my.icons_1.ico", "my.icons_2.ico"}));
  // These counts match the image counts of the three groups built in SetUp.
  const int images[] = {2, 3, 1};
  for (int i = 0; i < 3; ++i) {
    TKIcon icon;
    icon.LoadFromFile(Out / ("my.icons_" + std::to_string(i) + ".ico"));
    EXPECT_EQ(icon.IconCount(), images[i]);
  }
  // The status bar reports the number of files written and the folder they went to.
  EXPECT_EQ(window->Frame().gbStat0()->Caption(), "3 icon files written to " + Folder);
}

TEST_F(ExportTest, SaveToIconSelectedWritesTheSelectedIconOnly) {
  Folder = Q(Out);
  window->Export().cmSaveIcon(
      window->Export().pmSaveIconSelected()); // nothing selected: nothing written
  // Without a selected thumbnail the Selected command has nothing to write.
  EXPECT_TRUE(Names(Out).empty());
  window->IconView().ThumbnailClick(1);
  window->Export().cmSaveIcon(window->Export().pmSaveIconSelected());
  EXPECT_EQ(Names(Out), std::vector<std::string>{"my.icons_1.ico"});

  // The folder question is answered with an empty string.
  Folder.clear(); // the folder browser cancelled
  fs::remove(Out / "my.icons_1.ico");
  window->Export().cmSaveIcon(window->Export().pmSaveIconAll());
  EXPECT_TRUE(Names(Out).empty());
}

// The second module is listed and then deleted, so its icon can no longer be read when the export
// runs. The export reports it in one message box naming the file and still writes the other three
// icons.
TEST_F(ExportTest, SaveToIconSkipsAnUnreadableIconAndSaysSo) {
  const fs::path other =
      WriteFile(tree.Path("other.dll"), IconModule({{u"1", {BitmapImage(16, 16, 4)}}}));
  window->FormDropFiles({Q(Module), Q(other)});
  WaitForListing(*window);
  window->cmView(nullptr); // both files' icons in the view
  WaitForListing(*window);
  ASSERT_EQ(window->IconView().ThumbnailCount(), 4);
  // The file is removed only after both listings, so the view still shows its thumbnail.
  fs::remove(other);
  Folder = Q(Out);
  MessageBoxCatcher boxes;
  window->Export().cmSaveIcon(window->Export().pmSaveIconAll());
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].contains(Q(other))) << boxes.Texts()[0].toStdString();
  EXPECT_EQ(Names(Out).size(), 3u); // the first file's three icons are written
}

// PNG names are stem, thumbnail, width x height and depth. The 4-bit bitmap keeps depth 4, while
// the alpha image and the PNG image both come out as 32. The PNG image's pixels must survive byte
// for byte.
TEST_F(ExportTest, SaveToPngWritesEveryImageOfTheChosenIconsWithItsOwnAlpha) {
  Folder = Q(Out);
  window->IconView().ThumbnailClick(1);
  window->Export().pmSavePngSelected()->trigger();
  EXPECT_EQ(Names(Out),
            (std::vector<std::string>{"my.icons_1_16x16_4.png", "my.icons_1_32x32_32.png",
                                      "my.icons_1_48x48_32.png"}));
  TPngImage written;
  written.LoadFromFile(Out / "my.icons_1_48x48_32.png");
  const Bytes pixels = test::PngImagePixels(48, 48, 4);
  EXPECT_TRUE(
      std::equal(written.Pixels().begin(), written.Pixels().end(), pixels.begin(), pixels.end()));
  EXPECT_EQ(window->Frame().gbStat0()->Caption(), "3 PNG files written to " + Folder);

  fs::remove_all(Out);
  fs::create_directories(Out);
  window->Export().pmSavePngAll()->trigger();
  // All icons: one file per image, 2 + 3 + 1 = 6.
  EXPECT_EQ(Names(Out).size(), 2u + 3 + 1);
  // The menu sits beside "Save to Icon" in the view's popup.
  const QList<QAction *> items = window->IconView().IconListPopup()->actions();
  EXPECT_EQ(items.indexOf(window->Export().SavePngMenu()->menuAction()),
            items.indexOf(window->Export().SaveIconMenu()->menuAction()) + 1);
}

// Images of one size and depth in one icon each get a file, the repeats named with "_2", "_3",
// and the count the status bar gives is the count of files on disk.
TEST_F(ExportTest, SaveToPngKeepsEveryImageOfTheSameSizeAndDepth) {
  // Three 16 x 16 4-bit images in one group, differing only in their last argument.
  const fs::path twins = WriteFile(
      tree.Path("twins.dll"), IconModule({{u"1",
                                           {BitmapImage(16, 16, 4, 1), BitmapImage(16, 16, 4, 2),
                                            BitmapImage(16, 16, 4, 3)}}}));
  window->FormDropFiles({Q(twins)});
  WaitForListing(*window);
  window->cmView(nullptr);
  WaitForListing(*window);
  ASSERT_EQ(window->IconView().ThumbnailCount(), 1);
  Folder = Q(Out);
  window->Export().pmSavePngAll()->trigger();
  const std::vector<std::string> names = Names(Out);
  EXPECT_EQ(names, (std::vector<std::string>{"twins_0_16x16_4.png", "twins_0_16x16_4_2.png",
                                             "twins_0_16x16_4_3.png"}));
  // Different bytes in the first two files show each file holds its own image, not the first image
  // three times.
  EXPECT_NE(ReadFileBytes(Out / names[0]), ReadFileBytes(Out / names[1]));
  // The count in the status bar must equal the number of files on disk, here 3.
  EXPECT_EQ(window->Frame().gbStat0()->Caption(),
            QString("%1 PNG files written to %2").arg(names.size()).arg(Folder));
}

TEST_F(ExportTest, SaveToIconOfAnImageWritesItAsAOneImageIconFile) {
  // The proposed name is stem, thumbnail and image index ("my.icons_1_2.ico"). The PNG image stays
  // PNG inside the one-image icon.
  SelectImage(1, 2); // the PNG image of icon 1
  SaveAs = Q(Out / "x.ico");
  window->Export().cmSavetoIcon();
  EXPECT_EQ(
      Asked,
      QStringList{"save ico my.icons_1_2.ico Icons (*.ico);Apple icons (*.icns);All files (*)"});
  EXPECT_EQ(Names(Out), std::vector<std::string>{"x.ico"}); // and no x.png
  TKIcon icon;
  icon.LoadFromFile(Out / "x.ico");
  ASSERT_EQ(icon.IconCount(), 1);
  EXPECT_TRUE(icon.GetIconData(0).IsPNG);
  EXPECT_EQ(icon.Dimensions(0), (TKIconDimension{48, 48}));
  fs::remove(Out / "x.ico");

  // With the .icns extension chosen in the dialog it becomes an Apple icon file.
  SaveAs = Q(Out / "x.icns");
  window->Export().cmSavetoIcon();
  TKIcon apple;
  // The .icns file is read back through the test helper and must hold the one 48 x 48 image.
  LoadIconFile(apple, Out / "x.icns");
  ASSERT_EQ(apple.IconCount(), 1);
  EXPECT_EQ(apple.Dimensions(0), (TKIconDimension{48, 48}));
  fs::remove(Out / "x.icns");

  SaveAs.clear(); // the save dialog cancelled
  window->Export().cmSavetoIcon();
  EXPECT_TRUE(Names(Out).empty());
}

TEST_F(ExportTest, SaveToBitmapAsksTheColourFirstAndComposesTheImageOverIt) {
  // The colour dialog comes before the save dialog, offering white. It offers no transparency,
  // since the bitmap is written without alpha.
  SelectImage(1, 1); // the 32-bit image with half-transparent edges
  SaveAs = Q(Out / "x.bmp");
  window->Export().cmSaveToBMP();
  EXPECT_EQ(Asked, (QStringList{"color 1 ffffff opaque-only",
                                "save bmp my.icons_1_1.bmp Bitmaps (*.bmp);All files (*)"}));
  const RgbPicture got = ReadBmp24(ReadBytes(Out / "x.bmp"));
  EXPECT_EQ(got.Width, 32);
  EXPECT_EQ(got.Height, 32);
  // The image is composed over the default red pick; a difference of 1 per channel allows for
  // rounding in the blend.
  EXPECT_LE(MaxChannelDifference(got, ComposeRgba(32, 32, AlphaPixels(32, 32), {255, 0, 0})), 1);

  // The colour chosen is the one offered next time.
  Asked.clear();
  window->Export().cmSaveToBMP();
  // "0000ff" is RGB(255, 0, 0), the colour picked in the previous run.
  EXPECT_EQ(Asked.value(0), "color 1 0000ff opaque-only");
}

TEST_F(ExportTest, SaveToPngOfAPngImageKeepsItsSizeOrItsAlpha) {
  // The PNG command asks with image index 2 and does offer transparency.
  SelectImage(1, 2);
  SaveAs = Q(Out / "x.png");
  PickedColor = RGB(0, 0, 255);
  window->Export().cmSaveToPNG();
  EXPECT_EQ(Asked, (QStringList{"color 2 ffffff offers-transparent",
                                "save png my.icons_1_2.png Portable Network Graphics (*.png);All "
                                "files (*)"}));
  const Bytes pixels = PngImagePixels(48, 48, 4);
  // With transparency declined, the image is composed over the picked blue, {0, 0, 255}.
  EXPECT_LE(
      MaxChannelDifference(ReadOpaquePng(Out / "x.png"), ComposeRgba(48, 48, pixels, {0, 0, 255})),
      1);

  // Choosing transparent writes to the same x.png, and the pixels must equal the source's exactly,
  // alpha included.
  PickTransparent = true;
  window->Export().cmSaveToPNG();
  TPngImage png;
  png.LoadFromFile(Out / "x.png");
  EXPECT_TRUE(std::equal(png.Pixels().begin(), png.Pixels().end(), pixels.begin(), pixels.end()));
}

TEST_F(ExportTest, CancelledDialogsAndNoSelectionWriteNothing) {
  // With a thumbnail clicked but no image row current, none of the three commands asks anything.
  window->IconView().ThumbnailClick(1); // no image selected yet
  window->Export().cmSavetoIcon();
  window->Export().cmSaveToBMP();
  window->Export().cmSaveToPNG();
  EXPECT_TRUE(Asked.isEmpty());

  window->ImageList().IconBox()->setCurrentRow(0);
  // With the colour cancelled the BMP command stops before its save dialog. With the save dialog
  // cancelled the PNG command writes nothing.
  ColorConfirmed = false;
  SaveAs = Q(Out / "x.bmp");
  window->Export().cmSaveToBMP();
  EXPECT_EQ(Asked.size(), 1); // the save dialog is not asked after a cancelled colour
  ColorConfirmed = true;
  SaveAs.clear();
  window->Export().cmSaveToPNG();
  EXPECT_TRUE(Names(Out).empty());
}

TEST_F(ExportTest, AnExistingFileIsKeptWhenWritingFails) {
  // The size limit is low enough that writing this 256 x 256 image fails. The limit is scoped so
  // it is lifted before the checks.
  SelectImage(2, 0); // 256 x 256
  const fs::path kept = WriteFile(Out / "kept.png", Bytes(100, 7));
  SaveAs = Q(kept);
  MessageBoxCatcher boxes;
  {
    const test::FileSizeLimit limit(1024);
    window->Export().cmSaveToPNG();
    window->Export().cmSavetoIcon();
  }
  EXPECT_EQ(boxes.Texts().size(), 2); // both failures reported
  // The file already there keeps its 100 bytes, and no other file is left behind beside it.
  EXPECT_EQ(ReadBytes(kept), Bytes(100, 7));
  EXPECT_EQ(Names(Out), std::vector<std::string>{"kept.png"});
}

TEST_F(ExportTest, ThePopupsOfferTheCommands) {
  // All five export actions of the popups are enabled.
  for (QAction *action : {window->Export().pmSaveIconSelected(), window->Export().pmSaveIconAll(),
                          window->Export().pmSavetoIcon(), window->Export().pmSaveToBMP(),
                          window->Export().pmSaveToPNG()})
    EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
  // The parent menu of pmSaveIconAll is the "Save to Icon" submenu. Its menuAction is the entry
  // that opens it.
  const auto *menu = qobject_cast<QMenu *>(window->Export().pmSaveIconAll()->parent());
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->menuAction()->isEnabled()); // "Save to Icon" itself
  Folder = Q(Out);
  window->Export().pmSaveIconAll()->trigger();
  // Triggering the action goes through the same path as cmSaveIcon and writes the three icons.
  EXPECT_EQ(Names(Out).size(), 3u);
}

} // namespace
} // namespace glyx
