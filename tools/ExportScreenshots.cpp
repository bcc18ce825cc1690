// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves pictures of the export commands' user interface for looking at them: the view's popup
// with its "Save to Icon" items, the image list's popup and the background colour dialog:
//   glyphary_export_screenshots OUTDIR FILE [THUMB [IMAGE]]
// THUMB (default 0) is the thumbnail clicked, IMAGE (default 0) the image the dialog shows.
#include "app/ColorDlg.h"
#include "app/DateFormats.h"
#include "app/ExportCommands.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/MainWindow.h"
#include "app/Translations.h"
#include "icons/KIcon.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>

#include <iostream>

namespace {

void Settle(int Milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < Milliseconds)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool SaveMenu(QMenu *Menu, const QString &File) {
  Menu->ensurePolished();
  Menu->adjustSize();
  return Menu->grab().save(File);
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  glyx::InstallTranslations(); // the counted texts' plural forms; LANGUAGE=de for German
  const QStringList args = QApplication::arguments().mid(1);
  if (args.size() < 2) {
    std::cerr << "usage: glyphary_export_screenshots OUTDIR FILE [THUMB [IMAGE]]\n";
    return 2;
  }
  const QDir out(args[0]);
  const int thumb = args.size() > 2 ? args[2].toInt() : 0;
  const int image = args.size() > 3 ? args[3].toInt() : 0;
  glyx::InitDateFormats();
  glyx::Twnd_glyx_Main window({args[1]});
  window.show();
  Settle(1000);
  if (thumb < 0 || thumb >= window.IconView().ThumbnailCount()) {
    std::cerr << "no thumbnail " << thumb << "\n";
    return 1;
  }
  window.IconView().ThumbnailClick(thumb);
  window.ImageList().IconBox()->setCurrentRow(image);
  Settle(200);

  bool saved = SaveMenu(window.IconView().IconListPopup(), out.filePath("view-popup.png"));
  saved = SaveMenu(qobject_cast<QMenu *>(window.Export().pmSaveIconAll()->parent()),
                   out.filePath("view-popup-save-to-icon.png")) &&
          saved;
  saved =
      SaveMenu(window.ImageList().IconBoxPopup(), out.filePath("image-list-popup.png")) && saved;

  glyx::Tdlg_glyx_Color dialog(window.ImageList().Icon(), image, true, &window);
  dialog.show();
  Settle(300);
  dialog.ImageMouseMove(QPoint(window.ImageList().Icon().Widths(image) / 2,
                               window.ImageList().Icon().Heights(image) / 2));
  saved = dialog.grab().save(out.filePath("color-dialog.png")) && saved;
  return saved ? 0 : 1;
}
