// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves a picture of the "Add to applications menu…" dialog for a program:
//   glyphary_desktop_entry_screenshot OUT.png PROGRAM [ICON]
// ICON (default 0) is the icon chosen in the dialog. Nothing is written but the picture.
#include "app/DesktopEntryDlg.h"
#include "app/Translations.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPixmap>

#include <iostream>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  glyx::InstallTranslations(); // the counted texts' plural forms; LANGUAGE=de for German
  const QStringList args = QApplication::arguments().mid(1);
  if (args.size() < 2) {
    std::cerr << "usage: glyphary_desktop_entry_screenshot OUT.png PROGRAM [ICON]\n";
    return 2;
  }
  glyx::TDesktopEntryDlg dialog(args[1], {}, {});
  dialog.cbIcon->setCurrentIndex(args.size() > 2 ? args[2].toInt() : 0);
  dialog.show();
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 500)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  return dialog.grab().save(args[0]) ? 0 : 1;
}
