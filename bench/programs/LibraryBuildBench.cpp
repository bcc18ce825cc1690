// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Measures "Save to library" of the main window: the time to build the library and the longest
// time the window's event loop did not run meanwhile (a zero timer notes every turn).
//   glyphary_library_bench LIBRARY LIST_FILES... --view VIEW_FILE
// builds LIBRARY from every icon of the listed files ("Save to library" -> "All" of the file
// list), then from every icon of VIEW_FILE shown in the view (of the view), then selects all of
// them with Ctrl+A and saves the selection ("Save to library" -> "Selected").
#include "WaitForListing.h"
#include "app/DateFormats.h"
#include "app/IconViewPanel.h"
#include "app/LibraryCommands.h"
#include "app/MainWindow.h"
#include "components/ThumbnailGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

struct Stalls {
  QElapsedTimer Clock;
  qint64 Last = 0, Longest = 0, LongestEnd = 0;
  void Turn() {
    const qint64 now = Clock.nsecsElapsed();
    if (now - Last > Longest) {
      Longest = now - Last;
      LongestEnd = now;
    }
    Last = now;
  }
};

void Measure(const char *What, glyx::Twnd_glyx_Main &Window, QAction *Item, const QString &Library,
             const QString &Informed) {
  QFile::remove(Library);
  QTimer turns;
  Stalls stalls;
  QObject::connect(&turns, &QTimer::timeout, [&] { stalls.Turn(); });
  qint64 lastRead = 0; // when the last icon was read: the rest is writing the library
  const auto progress = QObject::connect(
      &Window.Libraries(), &glyx::TLibraryCommands::LibraryProgress, [&](int Done, int Total) {
        if (Done == Total)
          lastRead = stalls.Clock.nsecsElapsed();
      });
  turns.start(0);
  stalls.Clock.start();
  Item->trigger();
  stalls.Turn();
  QObject::disconnect(progress);
  const qint64 end = stalls.Clock.nsecsElapsed();
  std::printf("%s: %.2f s (writing %.0f ms), longest stall %.1f ms (ending at %.0f ms)\n  %s\n",
              What, static_cast<double>(end) / 1e9, static_cast<double>(end - lastRead) / 1e6,
              static_cast<double>(stalls.Longest) / 1e6,
              static_cast<double>(stalls.LongestEnd) / 1e6,
              QString(Informed).replace('\n', "\n  ").toUtf8().constData());
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QStringList args = QApplication::arguments().mid(1);
  const QString library = args.value(0);
  const int view = static_cast<int>(args.indexOf("--view"));
  if (view < 2 || view + 1 >= args.size()) {
    std::fprintf(stderr, "usage: glyphary_library_bench LIBRARY LIST_FILES... --view FILE\n");
    return 2;
  }
  const QStringList listed = args.mid(1, view - 1);
  const QString viewFile = args[view + 1];

  glyx::InitDateFormats();
  glyx::Twnd_glyx_Main window(listed);
  window.resize(1280, 900);
  window.show();
  QString informed;
  window.Libraries().LibraryDialogs = {
      [&] { return library; }, [](const QString &) { return true; },
      [&](const QString &Text) { informed = Text; },
      [&](const QString &Text) { informed = "error: " + Text; },
      [](const QString &) { return glyx::TLibraryCommands::elReplace; }};
  glyx::WaitForListing(window);

  Measure("file list, all rows", window, window.Libraries().pmSaveICLFromListAll(), library,
          informed);
  window.FormDropFiles({viewFile});
  glyx::WaitForListing(window);
  for (int i = 0; i < 10; ++i) // the new view is painted before the command starts
    QApplication::processEvents();
  Measure("view, all thumbnails", window, window.Libraries().pmSaveICLFromViewAll(), library,
          informed);

  QElapsedTimer selecting;
  selecting.start();
  QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
  QApplication::sendEvent(window.IconView().Grid(), &selectAll);
  std::printf(
      "Ctrl+A over %d thumbnails: %.1f ms, %d selected\n", window.IconView().ThumbnailCount(),
      static_cast<double>(selecting.nsecsElapsed()) / 1e6, window.IconView().SelectedCount());
  Measure("view, selected thumbnails", window, window.Libraries().pmSaveICLFromViewSelected(),
          library, informed);
  return 0;
}
