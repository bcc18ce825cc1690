// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The colours a theme gives the window's panels: a lighter shade of the theme colour for the
// headers, the colours of selected rows, and the palette of the rest of the window (the
// desktop's own, or a dark one for the "Dark" theme).
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace glyx {

struct TThemeColors {
  QColor Light;
  QColor Selection, SelectionText; // selected rows of the lists and the tree
  QPalette Window;
  bool Dark = false;
};

inline void SetPaletteRole(QWidget *Widget, QPalette::ColorRole Role, const QColor &Color) {
  QPalette colors = Widget->palette();
  colors.setColor(Role, Color);
  Widget->setPalette(colors);
}

// Selected rows in a theme's colours, focused or not.
inline void SetSelectionColors(QWidget *Widget, const TThemeColors &Colors) {
  QPalette colors = Widget->palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    colors.setColor(group, QPalette::Highlight, Colors.Selection);
    colors.setColor(group, QPalette::HighlightedText, Colors.SelectionText);
  }
  Widget->setPalette(colors);
}

} // namespace glyx
