// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Small helpers the window's tests share.
#include "app/FileListPanel.h"
#include "app/FolderPanel.h"
#include "app/IconViewPanel.h"
#include "app/MainWindow.h"
#include "components/ThumbnailGrid.h"

#include <QApplication>
#include <QString>
#include <QTest>

#include <filesystem>
#include <memory>
#include <vector>

namespace glyx {

inline QString Q(const std::filesystem::path &Path) {
  return QString::fromStdString(Path.string());
}

// Lets the posted events of a few turns run (layouts, paints, queued signals).
inline void Pump() {
  for (int i = 0; i < 5; ++i)
    QApplication::processEvents();
}

// Waits until the window's listing or search (at start-up: the stored folder's check, then its
// listing) has ended and its end steps have run, and the icons it adds to the view are there.
inline bool WaitForListing(Twnd_glyx_Main &Window) {
  const bool ended = QTest::qWaitFor(
      [&] {
        return Window.StartupDone() && !Window.Folders().FindingFolder() &&
               !Window.Files().Searching() && !Window.IconView().Filling();
      },
      60000);
  Pump();
  return ended;
}

// The main window started with Files, at Size, shown and settled.
inline std::unique_ptr<Twnd_glyx_Main> StartWindow(const std::vector<std::filesystem::path> &Files,
                                                   QSize Size) {
  QStringList files;
  for (const std::filesystem::path &file : Files)
    files << Q(file);
  auto window = std::make_unique<Twnd_glyx_Main>(files);
  window->resize(Size);
  window->show();
  Pump();
  WaitForListing(*window);
  return window;
}

// The centre of the thumbnail at Position, in the grid's viewport (scrolled to it first).
inline QPoint ThumbnailCentre(TIconViewPanel &View, int Position) {
  View.Grid()->EnsureVisible(Position);
  return View.Grid()->RowRect(Position).center() - View.Grid()->ScrollOffset();
}

// Clicks the thumbnail at Position with the mouse, as the user does.
inline void ClickThumbnail(TIconViewPanel &View, int Position,
                           Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
                           Qt::MouseButton Button = Qt::LeftButton) {
  QTest::mouseClick(View.Grid()->viewport(), Button, Modifiers, ThumbnailCentre(View, Position));
}

// Waits until the thumbnails on screen have their pictures.
inline bool WaitForPictures(TIconViewPanel &View) {
  View.Grid()->viewport()->repaint();
  return QTest::qWaitFor([&] {
    QApplication::processEvents();
    return !View.Grid()->Cache().Busy();
  });
}

} // namespace glyx
