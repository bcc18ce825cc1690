#pragma once
// The bold header line above the icon view and above the image list.
#include <QLabel>

namespace glyx {

inline QLabel *PanelHeader(QWidget *Parent) {
  auto *label = new QLabel(Parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setFixedHeight(22);
  label->setContentsMargins(6, 0, 6, 0);
  label->setAutoFillBackground(true);
  return label;
}

} // namespace glyx
