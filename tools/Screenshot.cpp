// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves a picture of the main window, started with the given files, for looking at the layout;
// --select N[,M...] clicks thumbnail N first (the image list shows its images) and Ctrl+clicks
// the others; --filter TEXT types TEXT into the view's filter box; --preview IMAGE@ZOOM saves the
// preview of the current thumbnail's image IMAGE at ZOOM % instead of the window; --theme C
// applies a theme colour (a colour value, blue in the high byte; 4866358 is "Dark"); --thumbnails
// SIZE sets the thumbnails' size.
// QT_SCALE_FACTOR=2 gives the picture at twice the size:
//   glyphary_screenshot OUT.png [WIDTHxHEIGHT] [--theme C] [--select N,...] [--filter TEXT]
//                       [--thumbnails SIZE] [--preview IMAGE@ZOOM] [FILES...]
#include "app/DateFormats.h"
#include "app/IconPreview.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "app/MainWindow.h"
#include "app/Translations.h"
#include "app/WindowFrame.h"
#include "components/ThumbnailGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPixmap>

#include <iostream>

namespace {

void Settle(int Milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < Milliseconds)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  glyx::InstallTranslations(); // LANGUAGE=de gives the window in German
  QStringList args = QApplication::arguments().mid(1);
  if (args.isEmpty()) {
    std::cerr << "usage: glyphary_screenshot OUT.png [WIDTHxHEIGHT] [--theme C] [--select N,...] "
                 "[--filter TEXT] [--thumbnails SIZE] [--preview IMAGE@ZOOM] [FILES...]\n";
    return 2;
  }
  const QString out = args.takeFirst();
  QSize size(859, 627);
  if (!args.isEmpty() && args.first().contains('x') && args.first()[0].isDigit()) {
    const QStringList parts = args.takeFirst().split('x');
    size = QSize(parts[0].toInt(), parts[1].toInt());
  }
  int theme = -1, thumbnails = 0;
  QStringList select;
  QString filter, preview;
  while (args.size() >= 2 && args.first().startsWith("--")) {
    const QString option = args.takeFirst(), value = args.takeFirst();
    if (option == "--theme")
      theme = value.toInt();
    else if (option == "--select")
      select = value.split(',');
    else if (option == "--filter")
      filter = value;
    else if (option == "--thumbnails")
      thumbnails = value.toInt();
    else if (option == "--preview")
      preview = value;
  }
  glyx::InitDateFormats();
  glyx::Twnd_glyx_Main window(args);
  window.resize(size);
  if (theme >= 0)
    window.Frame().SetTheme(theme);
  window.show();
  Settle(1500);
  glyx::TIconViewPanel &view = window.IconView();
  if (thumbnails > 0)
    view.Grid()->SetGlyphSize(thumbnails);
  if (!filter.isEmpty())
    view.eFilter()->setText(filter);
  for (int i = 0; i < select.size(); ++i)
    view.SelectThumbnail(select[i].toInt(), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
  Settle(500); // the thumbnails' pictures are made meanwhile
  if (preview.isEmpty())
    return window.grab().save(out) ? 0 : 1;

  const QStringList parts = preview.split('@');
  window.PreviewImage(parts.value(0).toInt());
  glyx::TIconPreview *shown = window.Preview();
  if (!shown)
    return 1;
  shown->SetZoom(parts.value(1, "100").toDouble() / 100);
  Settle(300);
  return shown->grab().save(out) ? 0 : 1;
}
