// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A picture of the "Install as cursor theme" dialog for a theme folder or INF (nothing is
// written): glyphary_cursor_theme_screenshot OUT.png SOURCE [PREVIEW-SIZE].
#include "app/CursorThemeDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPixmap>

#include <iostream>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments().mid(1);
  if (args.size() < 2) {
    std::cerr << "usage: glyphary_cursor_theme_screenshot OUT.png SOURCE [PREVIEW-SIZE]\n";
    return 2;
  }
  glyx::TCursorThemeDlg dialog(args[1], {});
  if (args.size() > 2)
    dialog.cbPreviewSize->setCurrentText(args[2]);
  dialog.resize(520, 720);
  dialog.show();
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 500)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  return dialog.grab().save(args[0]) ? 0 : 1;
}
