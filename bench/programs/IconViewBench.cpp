// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures the icon view at the most icons one module holds. It builds a module of 65,535 icon
// groups (sharing 64 images, so that the file stays small) and a second one of 20,000, then
// times, in the window:
// - selecting the file until the first screen of thumbnails is painted with its pictures, and
//   until every row is present; the peak memory of the process at the end;
// - with 65,535 icons shown: a filter keystroke, Page Down, Ctrl+A and End, each to the
//   repainted view;
// - scrolling the 20,000 icons from top to bottom a page at a time, each page painted with its
//   pictures: the longest time the event loop stood still.
//   glyphary_icon_view_bench --write FOLDER   (the modules, written by a process of their own)
//   glyphary_icon_view_bench FOLDER           (the measures, with a peak memory of the window's)
#include "WaitForListing.h"
#include "app/DateFormats.h"
#include "app/FileListModel.h"
#include "app/FileListPanel.h"
#include "app/FileListView.h"
#include "app/IconViewPanel.h"
#include "app/MainWindow.h"
#include "components/ThumbnailGrid.h"
#include "icons/IconCount.h"
#include "support/IconResources.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sys/resource.h>

namespace {

using namespace glyx;

double Milliseconds(qint64 Nanoseconds) {
  return double(Nanoseconds) / 1e6;
}

// A module of Count groups, each one 32 x 32 image of 64 shared ones.
QString WriteModule(const QString &Folder, const QString &Name, unsigned Count) {
  std::vector<test::IconGroup> groups(Count);
  for (unsigned i = 0; i < Count; ++i) {
    test::GroupImage image = test::BitmapImage(32, 32, 32, i % 64 + 1);
    image.ImageId = std::uint16_t(i % 64 + 1);
    image.Missing = i >= 64; // the first 64 groups bring the images
    groups[i] = {test::Number(i + 1), {image}};
  }
  const test::Bytes bytes = test::IconModule(groups);
  const QString path = Folder + "/" + Name;
  std::ofstream(path.toStdString(), std::ios::binary)
      .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

// Runs events until the pictures on screen are made and painted.
void SettlePictures(TIconViewPanel &View) {
  do {
    View.Grid()->viewport()->repaint();
    QApplication::processEvents();
  } while (View.Grid()->Cache().Busy());
  View.Grid()->viewport()->repaint();
}

// The time Step takes until the view is repainted with its pictures.
double Timed(TIconViewPanel &View, const std::function<void()> &Step) {
  QElapsedTimer timer;
  timer.start();
  Step();
  SettlePictures(View);
  return Milliseconds(timer.nsecsElapsed());
}

void SelectFile(Twnd_glyx_Main &Window, const QString &File) {
  TFileListModel &rows = Window.Files().FileListModel();
  for (int row = 0; row < rows.rowCount(); ++row)
    if (rows.Node(row).FilePath == File)
      Window.Files().FileList()->setCurrentIndex(rows.index(row, 0));
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments().mid(1);
  if (args.isEmpty() || (args[0] == "--write" && args.size() < 2)) {
    std::fprintf(stderr, "usage: glyphary_icon_view_bench [--write] FOLDER\n");
    return 2;
  }
  if (args[0] == "--write") {
    WriteModule(args[1], "full.dll", 65535);
    WriteModule(args[1], "twenty.dll", 20000);
    WriteModule(args[1], "small.dll", 10);
    return 0;
  }
  const QString full = args[0] + "/full.dll", twenty = args[0] + "/twenty.dll",
                small = args[0] + "/small.dll";

  InitDateFormats();
  Twnd_glyx_Main window({small, full, twenty});
  window.resize(1280, 900);
  window.show();
  WaitForListing(window);
  TIconViewPanel &view = window.IconView();

  // Selecting the module: every row at once, the first screen as soon as its pictures are made.
  SelectFile(window, small);
  SettlePictures(view);
  QElapsedTimer timer;
  timer.start();
  SelectFile(window, full);
  while (view.ThumbnailCount() < 65535)
    QApplication::processEvents();
  const double rows = Milliseconds(timer.nsecsElapsed());
  SettlePictures(view);
  const double firstScreen = Milliseconds(timer.nsecsElapsed());
  std::printf("65,535-group module: %d rows present after %.1f ms, first screen painted after "
              "%.1f ms\n",
              view.ThumbnailCount(), rows, firstScreen);

  QTest::keyClick(view.eFilter(), Qt::Key_9);
  const double filter = Timed(view, [&] { QTest::keyClick(view.eFilter(), Qt::Key_9); });
  std::printf("filter keystroke (\"99\", %zu of 65,535 shown): %.1f ms\n",
              view.ShownPositions().size(), filter);
  const double unfilter = Timed(view, [&] { view.eFilter()->clear(); });
  std::printf("filter cleared (65,535 shown): %.1f ms\n", unfilter);
  view.Grid()->setFocus();
  QTest::keyClick(view.Grid(), Qt::Key_Home);
  SettlePictures(view);
  const double pageDown = Timed(view, [&] { QTest::keyClick(view.Grid(), Qt::Key_PageDown); });
  const double selectAll =
      Timed(view, [&] { QTest::keyClick(view.Grid(), Qt::Key_A, Qt::ControlModifier); });
  const int selected = view.SelectedCount();
  const double end = Timed(view, [&] { QTest::keyClick(view.Grid(), Qt::Key_End); });
  std::printf("Page Down: %.1f ms, Ctrl+A: %.1f ms (%d selected), End: %.1f ms (current %d)\n",
              pageDown, selectAll, selected, end, view.ThumbIndex());

  // Scrolling 20,000 icons a page at a time; a zero timer notes every turn of the event loop.
  SelectFile(window, twenty);
  SettlePictures(view);
  QScrollBar *bar = view.Grid()->verticalScrollBar();
  QElapsedTimer clock;
  qint64 last = 0, longest = 0;
  QTimer turns;
  QObject::connect(&turns, &QTimer::timeout, [&] {
    longest = std::max(longest, clock.nsecsElapsed() - last);
    last = clock.nsecsElapsed();
  });
  int pages = 0;
  turns.start(0);
  clock.start();
  for (int position = 0;; position += bar->pageStep()) {
    bar->setValue(position);
    ++pages;
    do
      QApplication::processEvents();
    while (view.Grid()->Cache().Busy());
    if (position >= bar->maximum())
      break;
  }
  turns.stop();
  std::printf("scrolling 20,000 icons: %d pages in %.0f ms, longest stall %.1f ms\n", pages,
              Milliseconds(clock.nsecsElapsed()), Milliseconds(longest));

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory of the window: %.1f MB\n", double(usage.ru_maxrss) / 1024);
  return 0;
}
