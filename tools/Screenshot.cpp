// Saves a picture of the main window, started with the given files, for looking at the layout;
// --select N clicks thumbnail N first, so that the image list shows its images; --theme C applies
// a theme colour (a colour value, blue in the high byte; 4866358 is "Dark"). QT_SCALE_FACTOR=2
// gives the picture at twice the size:
//   glyphary_screenshot OUT.png [WIDTHxHEIGHT] [--theme C] [--select N] [FILES...]
#include "app/DateFormats.h"
#include "app/IconViewPanel.h"
#include "app/MainWindow.h"
#include "app/WindowFrame.h"
#include "components/ThumbnailCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <iostream>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QStringList args = QApplication::arguments().mid(1);
  if (args.isEmpty()) {
    std::cerr << "usage: glyphary_screenshot OUT.png [WIDTHxHEIGHT] [--theme C] [--select N] "
                 "[FILES...]\n";
    return 2;
  }
  const QString out = args.takeFirst();
  QSize size(859, 627);
  if (!args.isEmpty() && args.first().contains('x') && args.first()[0].isDigit()) {
    const QStringList parts = args.takeFirst().split('x');
    size = QSize(parts[0].toInt(), parts[1].toInt());
  }
  int theme = -1;
  if (args.size() >= 2 && args.first() == "--theme") {
    theme = args[1].toInt();
    args = args.mid(2);
  }
  int select = -1;
  if (args.size() >= 2 && args.first() == "--select") {
    select = args[1].toInt();
    args = args.mid(2);
  }
  glyx::InitDateFormats();
  glyx::Twnd_glyx_Main window(args);
  window.resize(size);
  if (theme >= 0)
    window.Frame().SetTheme(theme);
  window.show();
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 1500)
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  if (select >= 0 && select < window.IconView().ThumbnailCount()) {
    window.IconView().Thumbnail(select)->PerformClick();
    QApplication::processEvents();
  }
  return window.grab().save(out) ? 0 : 1;
}
