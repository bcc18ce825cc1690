// Glyphary: the desktop program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Glyphary");
  QMainWindow window;
  window.setWindowTitle("Glyphary");
  window.resize(900, 600);
  window.show();
  return QApplication::exec();
}
