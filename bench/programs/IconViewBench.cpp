// Measures "Add to view" with every listed file: the time to place the thumbnails and paint the
// view, the working set each thumbnail costs, and that scrolling the whole view repaints from
// the thumbnails' glyphs without decoding an icon again.
//   glyphary_icon_view_bench FILES...
#include "app/DateFormats.h"
#include "app/FileListPanel.h"
#include "app/IconViewPanel.h"
#include "app/MainWindow.h"
#include "components/ThumbnailCtrl.h"
#include "components/WheelScrollBox.h"
#include "icons/IconCount.h"
#include "icons/KIcon.h"
#include "platform/win/ProcessInfo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <malloc.h>

namespace {

double Seconds(const QElapsedTimer &Timer) {
  return static_cast<double>(Timer.nsecsElapsed()) / 1e9;
}

double Mebibytes(std::uint64_t Bytes) {
  return static_cast<double>(Bytes) / (1 << 20);
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const QStringList files = QApplication::arguments().mid(1);
  if (files.isEmpty()) {
    std::fprintf(stderr, "usage: glyphary_icon_view_bench FILES...\n");
    return 2;
  }
  glyx::InitDateFormats();
  glyx::Twnd_glyx_Main window({files.first()});
  window.resize(1280, 900);
  window.show();
  for (int i = 0; i < 10; ++i)
    QApplication::processEvents();

  // The rows; the limit's warning box is answered at once.
  window.Files().FileListModel().Clear();
  for (const QString &file : files)
    window.Files().FileListModel().Append({file, glyx::CountFileIcons(file.toStdString()), 0, 0});
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [] {
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
      box->accept();
  });
  answer.start(1);

  // The first run also pays for reading the files and warming up; the second is measured.
  QElapsedTimer timer;
  timer.start();
  window.cmView(window.Files().pmViewAll());
  window.repaint();
  const double first = Seconds(timer);
  window.IconView().RemoveThumbnails(-1);
  malloc_trim(0);
  const std::uint64_t before = glyx::GetWorkingSetSize();
  timer.restart();
  window.cmView(window.Files().pmViewAll());
  const double placed = Seconds(timer);
  window.repaint();
  const double painted = Seconds(timer);
  const std::uint64_t after = glyx::GetWorkingSetSize();
  const int count = window.IconView().ThumbnailCount();

  // Scroll the whole view page by page, repainting each time.
  QScrollBar *bar = window.IconView().ScrollBox()->verticalScrollBar();
  const std::uint64_t glyphs = glyx::TIconThumbnail::GlyphsBuilt();
  int pages = 0;
  timer.restart();
  for (int position = 0;; position += bar->pageStep()) {
    bar->setValue(position);
    window.IconView().ScrollBox()->viewport()->repaint();
    ++pages;
    if (position >= bar->maximum())
      break;
  }
  const double scrolled = Seconds(timer);

  std::printf("thumbnails placed:        %d (device pixel ratio %.1f)\n", count,
              window.devicePixelRatioF());
  std::printf("first run, place and paint: %.3f s\n", first);
  std::printf("place (Add to view):      %.3f s\n", placed);
  std::printf("place and paint:          %.3f s\n", painted);
  std::printf("working set:              %.1f MB -> %.1f MB\n", Mebibytes(before),
              Mebibytes(after));
  std::printf("per thumbnail:            %.1f KB\n",
              count > 0 ? static_cast<double>(after - before) / count / 1024 : 0.0);
  std::printf("scroll and repaint:       %d pages in %.3f s (%.2f ms a page)\n", pages, scrolled,
              scrolled * 1000 / pages);
  std::printf("icons decoded scrolling:  %llu\n",
              static_cast<unsigned long long>(glyx::TIconThumbnail::GlyphsBuilt() - glyphs));
  return 0;
}
