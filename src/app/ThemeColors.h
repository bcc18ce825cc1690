#pragma once
// The colours a theme gives the window's panels: a lighter shade of the theme colour for the
// headers and selections, and the palette of the rest of the window (dark for the "Dark" theme).
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace glyx {

struct TThemeColors {
  QColor Light;
  QPalette Window;
  bool Dark = false;
};

inline void SetPaletteRole(QWidget *Widget, QPalette::ColorRole Role, const QColor &Color) {
  QPalette colors = Widget->palette();
  colors.setColor(Role, Color);
  Widget->setPalette(colors);
}

} // namespace glyx
