// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Times a search of the main window's search panel over a folder, offscreen:
//   glyphary_search_bench FOLDER [MASKS]
// Prints the rows listed and the time the search took, from the click to the finished list, and
// when the first rows became visible in the list.
#include "WaitForListing.h"
#include "app/DateFormats.h"
#include "app/FileListPanel.h"
#include "app/FolderPanel.h"
#include "app/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <iostream>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments().mid(1);
  if (args.isEmpty()) {
    std::cerr << "usage: glyphary_search_bench FOLDER [MASKS]\n";
    return 2;
  }
  glyx::InitDateFormats();
  glyx::Twnd_glyx_Main window;
  window.show();
  glyx::WaitForListing(window);
  window.Folders().eSearchFolder()->setText(args[0]);
  window.Folders().cbMask()->setCurrentText(args.value(1, "*.*"));
  window.Folders().cbxSub()->setChecked(true);
  QElapsedTimer timer;
  qint64 firstRowsMs = -1;
  QObject::connect(&window.Files().FileListModel(), &QAbstractItemModel::rowsInserted, [&] {
    if (firstRowsMs < 0)
      firstRowsMs = timer.elapsed();
  });
  // The window's longest stall: the longest gap between the ticks of a 10 ms timer.
  QElapsedTimer sinceTick;
  qint64 longestStall = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout,
                   [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
  timer.start();
  sinceTick.start();
  ticker.start(10);
  window.bSearchClick();
  glyx::WaitForListing(window);
  const qint64 ms = timer.elapsed();
  std::cout << window.Files().FileListModel().TotalCount() << " rows in " << ms
            << " ms, first rows after " << firstRowsMs << " ms, longest stall " << longestStall
            << " ms\n";
  return 0;
}
