// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves a picture of the about dialog as the screen shows it, for looking at the layout; with
// --update it first runs the update check against the given page with the given tag prefix:
//   glyphary_about_screenshot OUT.png [en|cz] [--update PAGE-URL PREFIX]
#include "components/AboutDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

#include <iostream>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QStringList args = QApplication::arguments().mid(1);
  if (args.isEmpty()) {
    std::cerr << "usage: glyphary_about_screenshot OUT.png [en|cz] [--update PAGE-URL PREFIX]\n";
    return 2;
  }
  const QString out = args.takeFirst();
  const glyx::TLanguage language =
      !args.isEmpty() && args.first() == "cz" ? glyx::lngCz : glyx::lngEn;
  if (!args.isEmpty() && (args.first() == "en" || args.first() == "cz"))
    args.removeFirst();
  const bool update = args.size() == 3 && args[0] == "--update";

  glyx::TdlgAbout dialog(nullptr, update ? args[2] : QString(), language);
  if (update)
    dialog.UpdateCheck()->ProductInfo.SetURL(args[1].toStdString());
  dialog.show();
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 1500)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  // What the screen shows, where it can be read; else the dialog's own drawing.
  QPixmap picture =
      dialog.screen()->grabWindow(0, dialog.x(), dialog.y(), dialog.width(), dialog.height());
  if (picture.isNull())
    picture = dialog.grab();
  return picture.save(out) ? 0 : 1;
}
