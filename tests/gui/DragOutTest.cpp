// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Dragging thumbnails and images out of the window: what the drag offers, the files it makes in
// the private cache folder, and when they go.
#include "app/DragOut.h"
#include "app/IconImages.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/MainWindow.h"
#include "gui/GuiTestHelpers.h"
#include "icons/KIcon.h"
#include "support/IconResources.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Returns every regular file under Folder, or an empty list when the folder is missing, so a cache
// that was never made or was already removed counts as empty.
std::vector<fs::path> FilesIn(const fs::path &Folder) {
  std::vector<fs::path> files;
  if (fs::exists(Folder))
    for (const auto &entry : fs::recursive_directory_iterator(Folder))
      if (entry.is_regular_file())
        files.push_back(entry.path());
  return files;
}

class DragOutTest : public ::testing::Test {
protected:
  void SetUp() override {
    cache = tree.AddFolder("cache");
    // Set before the window starts, so the drag files land under cache/glyphary/drag in the
    // temporary tree.
    qputenv("XDG_CACHE_HOME", QByteArray::fromStdString(cache.string()));
    source = tree.AddFolder("source");
    // Three groups: the first has two images, the second is 8-bit and the third is 24 pixels.
    module = WriteFile(source / "three.dll",
                       IconModule({{u"1", {BitmapImage(16, 16, 32, 1), BitmapImage(32, 32, 32, 2)}},
                                   {u"2", {BitmapImage(16, 16, 8, 3)}},
                                   {u"3", {BitmapImage(24, 24, 32, 4)}}}));
  }
  // Cleared so that later tests do not inherit this temporary cache path.
  void TearDown() override { qunsetenv("XDG_CACHE_HOME"); }
  // Kept apart from SetUp so that a test can place leftovers in the cache before the window's
  // startup cleanup sees them.
  void Start() {
    window = std::make_unique<Twnd_glyx_Main>(QStringList{QString::fromStdString(module)});
    window->show();
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
    WaitForListing(*window);
  }

  TempTree tree;
  fs::path cache, source, module;
  std::unique_ptr<Twnd_glyx_Main> window;
};

TEST_F(DragOutTest, AThumbnailOffersItsIconFileAndAnImageItsPngFile) {
  Start();
  TIconViewPanel &view = window->IconView();
  view.SelectThumbnail(0, Qt::NoModifier);
  view.SelectThumbnail(2, Qt::ControlModifier);
  QString error;
  // The selection, thumbnails 0 and 2, becomes one .ico per icon, named after the module and the
  // icon's index.
  std::unique_ptr<QMimeData> icons = window->DragOut().IconsData(view.Icons(true), &error);
  ASSERT_NE(icons, nullptr) << error.toStdString();
  ASSERT_EQ(icons->urls().size(), 2);
  const fs::path first = icons->urls()[0].toLocalFile().toStdString();
  EXPECT_EQ(first.filename(), "three_0.ico");
  EXPECT_EQ(icons->urls()[1].toLocalFile().toStdString(), (first.parent_path() / "three_2.ico"));
  EXPECT_EQ(first.parent_path().parent_path(), cache / "glyphary" / "drag");
  TKIcon saved;
  saved.LoadFromFile(first);
  // three_0.ico keeps both images of the first group.
  EXPECT_EQ(saved.IconCount(), 2);
  EXPECT_EQ(FilesIn(source), std::vector<fs::path>{module}); // nothing next to the source

  // An image of the list: a PNG file with its alpha, and the picture itself.
  std::unique_ptr<QMimeData> image =
      window->DragOut().ImageData(window->ImageList().Icon(), 0, "three_2", &error);
  ASSERT_NE(image, nullptr) << error.toStdString();
  ASSERT_EQ(image->urls().size(), 1);
  const QString png = image->urls()[0].toLocalFile();
  EXPECT_TRUE(png.endsWith("/three_2_0.png"));
  const QImage expected = ImageWithAlpha(window->ImageList().Icon(), 0);
  EXPECT_EQ(QImage(png).convertToFormat(expected.format()), expected);
  EXPECT_EQ(qvariant_cast<QImage>(image->imageData()), expected);
  // A new drag's files replace the last one's; the window's end takes the rest.
  EXPECT_FALSE(fs::exists(first));
  // Only the PNG of the latest drag is left. Destroying the window removes it too.
  EXPECT_EQ(FilesIn(cache).size(), 1u);
  window.reset();
  EXPECT_TRUE(FilesIn(cache).empty());
}

TEST_F(DragOutTest, DraggingASelectedThumbnailTakesTheSelectionAndLeftoversGoAtStart) {
  // Three hours old and with no process number in its name, so the startup cleanup removes it. The
  // recent one stays.
  const fs::path old = cache / "glyphary" / "drag" / "drag-abc123";
  fs::create_directories(old);
  WriteFile(old / "x.ico", Bytes{1});
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(3));
  const fs::path recent = cache / "glyphary" / "drag" / "drag-def456"; // another run's drag
  fs::create_directories(recent);
  // A drag folder of a process that is gone goes at once; one of a running process stays.
  const pid_t gone = fork();
  if (gone == 0)
    _exit(0);
  waitpid(gone, nullptr, 0);
  const fs::path killed = cache / "glyphary" / "drag" / ("drag-" + std::to_string(gone) + "-a1");
  const fs::path running =
      cache / "glyphary" / "drag" / ("drag-" + std::to_string(getppid()) + "-b2");
  fs::create_directories(killed);
  fs::create_directories(running);
  Start();
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(recent));
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(running));

  TIconViewPanel &view = window->IconView();
  // Removing the window's handlers keeps a real drag from starting; the spy only records the
  // request.
  QObject::disconnect(&view, &TIconViewPanel::DragRequested, nullptr, nullptr);
  QSignalSpy drags(&view, &TIconViewPanel::DragRequested);
  view.SelectThumbnail(1, Qt::NoModifier);
  view.SelectThumbnail(2, Qt::ControlModifier);
  QWidget *grid = view.Grid()->viewport();
  const QPoint at = ThumbnailCentre(view, 2);
  QTest::mousePress(grid, Qt::LeftButton, {}, at);
  // Moving twice the start distance passes the drag threshold.
  QTest::mouseMove(grid, at + QPoint(2 * QApplication::startDragDistance(), 0));
  ASSERT_EQ(drags.size(), 1);
  // The request carries the whole selection, 1 and 2, even though the press was on 2.
  EXPECT_EQ(drags[0][1].value<QList<TViewIcon>>(), (QList<TViewIcon>{view.Icon(1), view.Icon(2)}));
  QTest::mouseRelease(grid, Qt::LeftButton, {}, at);
  EXPECT_EQ(view.SelectedCount(), 2); // a drag is no click
}

} // namespace
} // namespace glyx
