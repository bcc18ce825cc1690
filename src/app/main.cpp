// Glyphary: the desktop program.
#include "app/DateFormats.h"
#include "app/MainWindow.h"
#include "app/ThemeStyle.h"
#include "app/Translations.h"
#include "resources/ResourceClasses.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char **argv) {
  glyx::RegisterResourceClasses(); // icon and cursor resources and picture formats
  QLocale::setDefault(QLocale::system());
  glyx::InitDateFormats();

  QApplication app(argc, argv);
  glyx::InstallTranslations();
  QApplication::setStyle(new glyx::TThemeStyle); // the desktop's style, readable in "Dark"
  QApplication::setApplicationName("Glyphary");
  QApplication::setDesktopFileName("io.github.glyphary.Glyphary");
  glyx::Twnd_glyx_Main window(QApplication::arguments().mid(1));
  window.show();
  return QApplication::exec();
}
