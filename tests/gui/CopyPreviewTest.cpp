// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// "Copy" of the view and the image list: the clipboard holds the image with its alpha; and the
// preview window with its zoom.
#include "app/CopyCommands.h"
#include "app/IconPreview.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/MainWindow.h"
#include "app/WindowFrame.h"
#include "components/ThumbnailGrid.h"
#include "gui/GuiTestHelpers.h"
#include "support/AlphaImage.h"
#include "support/IconResources.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using namespace test;

// The clipboard's PNG data and its platform image, as straight-alpha RGBA bytes each.
struct TClipboardImages {
  QSize PngSize, ImageSize;
  Bytes Png, Image;
};

Bytes RgbaBytes(const QImage &Image) {
  const QImage rgba = Image.convertToFormat(QImage::Format_RGBA8888);
  Bytes bytes;
  for (int y = 0; y < rgba.height(); ++y)
    bytes.insert(bytes.end(), rgba.constScanLine(y), rgba.constScanLine(y) + 4 * rgba.width());
  return bytes;
}

TClipboardImages ClipboardImages() {
  const QMimeData *data = QApplication::clipboard()->mimeData();
  if (!data)
    return {};
  const QImage png = QImage::fromData(data->data("image/png"), "PNG");
  const QImage image = qvariant_cast<QImage>(data->imageData());
  return {png.size(), image.size(), RgbaBytes(png), RgbaBytes(image)};
}

class CopyPreviewTest : public ::testing::Test {
protected:
  void SetUp() override {
    const Bytes rgba = AlphaPixels(32, 32);
    const GroupImage alpha{Bitmap32ImageBytes(32, 32, rgba, AlphaMask(rgba)), 32, 32, 32};
    // The best image: the largest, and of two equally large ones the deeper.
    module = WriteFile(tree.Path("pics.dll"),
                       IconModule({{u"1",
                                    {BitmapImage(16, 16, 4, 1), BitmapImage(32, 32, 8, 2), alpha,
                                     BitmapImage(24, 24, 32, 3)}}}));
    window = std::make_unique<Twnd_glyx_Main>(QStringList{QString::fromStdString(module)});
    window->show();
    Pump();
    WaitForListing(*window);
    QApplication::clipboard()->clear();
  }

  TempTree tree;
  fs::path module;
  std::unique_ptr<Twnd_glyx_Main> window;
};

TEST_F(CopyPreviewTest, CopyPutsTheImageWithItsAlphaOnTheClipboard) {
  TIconViewPanel &view = window->IconView();
  ClickThumbnail(view, 0);
  ASSERT_TRUE(view.Grid()->hasFocus());
  QTest::keyClick(view.Grid(), Qt::Key_C, Qt::ControlModifier);
  TClipboardImages copied = ClipboardImages();
  EXPECT_EQ(copied.PngSize, QSize(32, 32));
  EXPECT_EQ(copied.Png, AlphaPixels(32, 32)); // the half-transparent edges included
  EXPECT_EQ(copied.ImageSize, QSize(32, 32));
  EXPECT_EQ(copied.Image, AlphaPixels(32, 32));

  // In the image list Ctrl+C copies the selected image; both popups offer "Copy".
  QListWidget *images = window->ImageList().IconBox();
  images->setFocus();
  images->setCurrentRow(0);
  QTest::keyClick(images, Qt::Key_C, Qt::ControlModifier);
  copied = ClipboardImages();
  EXPECT_EQ(copied.PngSize, QSize(16, 16));
  EXPECT_EQ(copied.ImageSize, QSize(16, 16));
  EXPECT_TRUE(window->ImageList().IconBoxPopup()->actions().contains(window->Copy().pmCopyImage()));
  EXPECT_TRUE(view.IconListPopup()->actions().contains(window->Copy().pmCopyIcon()));
  images->setCurrentRow(3);
  window->Copy().pmCopyImage()->trigger();
  EXPECT_EQ(ClipboardImages().PngSize, QSize(24, 24));
}

// Zooming keeps the picture's point at the centre of the view where it was, and the wheel the
// point under the mouse.
TEST_F(CopyPreviewTest, ZoomingKeepsTheCentreOrThePointUnderTheMouse) {
  TIconViewPanel &view = window->IconView();
  ClickThumbnail(view, 0);
  QTest::keyClick(view.Grid(), Qt::Key_Return);
  TIconPreview *preview = window->Preview();
  ASSERT_NE(preview, nullptr);
  preview->resize(300, 300);
  Pump();
  auto *scroll = preview->findChild<QScrollArea *>();
  QWidget *viewport = scroll->viewport();
  // The picture's point (in its own pixels) at a point of the viewport.
  const auto pictureAt = [&](QPoint At) {
    return QPointF(At + QPoint(scroll->horizontalScrollBar()->value(),
                               scroll->verticalScrollBar()->value())) /
           preview->Zoom();
  };
  preview->SetZoom(32); // 1024 pixels: far larger than the view
  Pump();
  scroll->horizontalScrollBar()->setValue(300);
  scroll->verticalScrollBar()->setValue(200);
  const QPoint centre = viewport->rect().center();
  const QPointF before = pictureAt(centre);
  preview->ZoomIn();
  Pump();
  EXPECT_NEAR(pictureAt(centre).x(), before.x(), 0.1);
  EXPECT_NEAR(pictureAt(centre).y(), before.y(), 0.1);

  const QPoint mouse(40, 200);
  const QPointF under = pictureAt(mouse);
  QWheelEvent wheel(QPointF(mouse), viewport->mapToGlobal(QPointF(mouse)), {}, {0, -120},
                    Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  Pump();
  EXPECT_EQ(preview->Zoom(), 32);
  EXPECT_NEAR(pictureAt(mouse).x(), under.x(), 0.1);
  EXPECT_NEAR(pictureAt(mouse).y(), under.y(), 0.1);
}

TEST_F(CopyPreviewTest, ThePreviewZoomsInStepsAndKeepsPixelsSharp) {
  TIconViewPanel &view = window->IconView();
  ClickThumbnail(view, 0);
  QTest::keyClick(view.Grid(), Qt::Key_Return);
  TIconPreview *preview = window->Preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->ImageIndex(), 2); // the best image
  EXPECT_EQ(preview->InfoText(), "32 x 32 - 32 bit - BMP - 100 %");

  // The steps up and down, by the buttons' functions, the keys and Ctrl+wheel.
  QStringList zooms;
  const auto zoom = [&] { zooms << QString::number(preview->Zoom() * 100); };
  preview->ZoomIn();
  zoom();
  QTest::keyClick(preview, Qt::Key_Plus);
  zoom();
  QWidget *viewport = preview->findChild<QScrollArea *>()->viewport();
  QWheelEvent wheel(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), {}, {0, 120}, Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &wheel);
  zoom();
  QTest::keyClick(preview, Qt::Key_Minus);
  zoom();
  preview->ZoomOut();
  preview->ZoomOut();
  preview->ZoomOut();
  zoom();
  preview->ZoomOut();
  preview->ZoomOut();
  preview->ZoomOut();
  zoom(); // the smallest step
  preview->ZoomActual();
  zoom();
  EXPECT_EQ(zooms, (QStringList{"200", "300", "400", "300", "50", "12.5", "100"}));
  preview->resize(400, 400);
  preview->ZoomToFit();
  EXPECT_GT(preview->Zoom(), 4);
  EXPECT_LE(preview->Zoom() * 32, viewport->width());

  // At 800 % each pixel of a 16-pixel image is an 8 x 8 block of one colour.
  QTest::keyClick(preview, Qt::Key_Left);
  QTest::keyClick(preview, Qt::Key_Left);
  EXPECT_EQ(preview->ImageIndex(), 0);
  EXPECT_TRUE(preview->InfoText().startsWith("16 x 16 - 4 bit - BMP"));
  preview->SetBackground(Qt::white);
  preview->SetZoom(8);
  const QImage picture = preview->Picture().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(picture.size(), QSize(128, 128));
  bool sharp = true;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      sharp = sharp && picture.pixel(x, y) == picture.pixel(x / 8 * 8, y / 8 * 8);
  EXPECT_TRUE(sharp);
  QTest::keyClick(preview, Qt::Key_Right);
  EXPECT_EQ(preview->ImageIndex(), 1);

  // A double click on an image of the list previews that image; the theme reaches the window.
  QListWidget *images = window->ImageList().IconBox();
  images->scrollToItem(images->item(3));
  const QRect item = images->visualItemRect(images->item(3));
  QTest::mouseClick(images->viewport(), Qt::LeftButton, {}, item.center());
  QMouseEvent second(QEvent::MouseButtonDblClick, item.center(),
                     images->viewport()->mapToGlobal(item.center()), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
  QApplication::sendEvent(images->viewport(), &second);
  EXPECT_EQ(preview->ImageIndex(), 3);
  images->setCurrentRow(0);
  QTest::keyClick(images, Qt::Key_Return);
  EXPECT_EQ(preview->ImageIndex(), 0);
  preview->close();
  QTest::mouseDClick(view.Grid()->viewport(), Qt::LeftButton, {}, ThumbnailCentre(view, 0));
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->ImageIndex(), 2);
  window->Frame().SetTheme(4866358); // "Dark"
  EXPECT_LT(preview->palette().color(QPalette::Window).lightness(), 128);
}

} // namespace
} // namespace glyx
