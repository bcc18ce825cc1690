// "Copy" of the view and the image list: the clipboard holds the image with its alpha.
#include "app/CopyCommands.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/MainWindow.h"
#include "components/ThumbnailCtrl.h"
#include "components/WheelScrollBox.h"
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
#include <QTest>

#include <gtest/gtest.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using namespace test;

void Pump() {
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();
}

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
    QApplication::clipboard()->clear();
  }

  TempTree tree;
  fs::path module;
  std::unique_ptr<Twnd_glyx_Main> window;
};

TEST_F(CopyPreviewTest, CopyPutsTheImageWithItsAlphaOnTheClipboard) {
  TIconViewPanel &view = window->IconView();
  QTest::mouseClick(view.Thumbnail(0), Qt::LeftButton);
  ASSERT_TRUE(view.ScrollBox()->hasFocus());
  QTest::keyClick(view.ScrollBox(), Qt::Key_C, Qt::ControlModifier);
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

} // namespace
} // namespace glyx
