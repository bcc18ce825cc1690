// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/MainWindow.h"
#include "gui/GuiTestHelpers.h"
#include "support/IconResources.h"
#include "support/TempTree.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <QAccessible>

#include <gtest/gtest.h>

namespace glyx {
namespace {

using namespace test;

// Fixture that writes one icon module into a temporary folder, opens the main window on it and
// paints single items of the image list so that tests can check their pixels.
class ImageListTest : public ::testing::Test {
protected:
  TempTree tree;
  std::unique_ptr<Twnd_glyx_Main> window;

  // Shows the one icon of a module made of Images and lists its images.
  void ShowIcon(std::vector<GroupImage> Images) {
    // The module holds a single icon group named "1" whose images are the ones passed in, in that
    // order.
    const Bytes module = IconModule({{u"1", std::move(Images)}});
    const auto file = tree.AddFile("icon.dll", std::string(module.begin(), module.end()));
    window = std::make_unique<Twnd_glyx_Main>(QStringList{QString::fromStdString(file.string())});
    window->show();
    // Runs the event loop a few times so the shown window can handle its pending events before the
    // listing is awaited.
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
    WaitForListing(*window);
    // The module's only icon must appear as one thumbnail; clicking it fills the image list that
    // every test then inspects.
    ASSERT_EQ(window->IconView().ThumbnailCount(), 1);
    window->IconView().ThumbnailClick(0);
  }
  // Height of one line of the list's font, the text part of each item's expected height.
  int TextHeight() { return window->ImageList().IconBox()->fontMetrics().height(); }
  // Item Index painted on its own, Width pixels wide.
  QImage PaintItem(int Index, bool Selected, int Width = 200) {
    // The image is exactly as high as the list measures the item, so the margins and the text line
    // fall where the list would place them.
    QImage image(Width, window->ImageList().IconBoxMeasureItem(Index), QImage::Format_RGB32);
    QPainter painter(&image);
    window->ImageList().IconBoxDrawItem(painter, Index, image.rect(), Selected);
    return image;
  }
  // The smallest rectangle around the pixels above Bottom that differ from the fill.
  static QRect Picture(const QImage &Item, int Bottom) {
    // The top-left pixel is taken as the background colour; only pixels that differ from it count
    // as the picture.
    const QRgb fill = Item.pixel(0, 0);
    QRect found;
    // Rows from Bottom down are skipped, which keeps the text line out of the rectangle when
    // Bottom is the picture's lower margin.
    for (int y = 0; y < Bottom; ++y)
      for (int x = 0; x < Item.width(); ++x)
        if (Item.pixel(x, y) != fill)
          found |= QRect(x, y, 1, 1);
    return found;
  }
};

TEST_F(ImageListTest, ItemsAreAsHighAsTheirImagesAndTellKindSizeAndDepth) {
  ShowIcon({PngImage(256, 256), BitmapImage(32, 32, 32), BitmapImage(16, 16, 4)});
  ASSERT_EQ(window->ImageList().IconBox()->count(), 3);
  EXPECT_EQ(window->ImageList().IconBoxHeader()->text(), "icon_0 - 3 images");
  // An item is its image's height plus one text line plus 15 pixels of margins, e.g. 256 + line
  // height + 15 for the PNG.
  EXPECT_EQ(window->ImageList().IconBoxMeasureItem(0), 256 + TextHeight() + 15);
  EXPECT_EQ(window->ImageList().IconBoxMeasureItem(1), 32 + TextHeight() + 15);
  const QStringList texts{"[0] PNG 256 x 256 - 32bit", "[1] BMP 32 x 32 - 32bit",
                          "[2] BMP 16 x 16 - 4bit"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(window->ImageList().IconBoxItemText(i), texts[i]);
    // Assistive technology reads the line that is drawn, not the item's number.
    QAccessibleInterface *item =
        QAccessible::queryAccessibleInterface(window->ImageList().IconBox())->child(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(QAccessible::Name), texts[i]);
  }
  // The row the list actually lays out is as high as the measured item, not a fixed row height.
  EXPECT_EQ(window->ImageList()
                .IconBox()
                ->visualItemRect(window->ImageList().IconBox()->item(1))
                .height(),
            32 + TextHeight() + 15);
}

TEST_F(ImageListTest, APictureIsDrawnCentredAtItsOwnSize) {
  ShowIcon({BitmapImage(16, 32, 24, 7)});
  const QImage item = PaintItem(0, false);
  // An unselected item is filled with the plain light grey F0F0F0.
  EXPECT_EQ(QColor(item.pixel(0, 0)), QColor(0xF0, 0xF0, 0xF0));
  // Scanning down to the lower margin (5 + 32 + 5) finds only the picture: a 16-pixel-wide image
  // in a 200-pixel item starts at x = 100 - 8 = 92, 5 pixels below the top.
  EXPECT_EQ(Picture(item, 5 + 32 + 5), QRect(100 - 8, 5, 16, 32));
  // The line sits 5 pixels above the bottom edge.
  EXPECT_FALSE(Picture(item, item.height()).bottom() >= item.height() - 5);
}

TEST_F(ImageListTest, PngImagesAreDrawnAsPicturesAndTheSelectionTakesTheThemeColour) {
  ShowIcon({PngImage(256, 256)});
  // Width 300 centres the 256-pixel picture at x = (300 - 256) / 2 = 22.
  const QImage item = PaintItem(0, true, 300);
  EXPECT_EQ(QColor(item.pixel(0, 0)), window->ImageList().SelectedColorFrom());
  EXPECT_EQ(Picture(item, 5 + 256 + 5), QRect(22, 5, 256, 256));
}

TEST_F(ImageListTest, ARightClickSelectsTheItemUnderThePointerOrNone) {
  ShowIcon({BitmapImage(32, 32, 32), BitmapImage(16, 16, 8)});
  QWidget *viewport = window->ImageList().IconBox()->viewport();
  // Sends the press to the viewport and then calls the popup handler directly, as a context-menu
  // request at the same point would.
  const auto rightPress = [&](QPoint At) {
    QMouseEvent press(QEvent::MouseButtonPress, At, viewport->mapToGlobal(At), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    window->ImageList().IconBoxPopupPopup(At);
  };
  const QRect first =
      window->ImageList().IconBox()->visualItemRect(window->ImageList().IconBox()->item(0));
  // The centre of the first item must select row 0 and open the popup.
  rightPress(first.center());
  EXPECT_EQ(window->ImageList().IconBox()->currentRow(), 0);
  EXPECT_TRUE(window->ImageList().IconBoxPopup()->isVisible());
  window->ImageList().IconBoxPopup()->hide();

  const QRect last =
      window->ImageList().IconBox()->visualItemRect(window->ImageList().IconBox()->item(1));
  // A point 10 pixels below the last item hits no item, so the selection is cleared and the popup
  // stays hidden.
  rightPress(QPoint(5, last.bottom() + 10));
  EXPECT_TRUE(window->ImageList().IconBox()->selectedItems().isEmpty());
  EXPECT_FALSE(window->ImageList().IconBoxPopup()->isVisible());
}

} // namespace
} // namespace glyx
