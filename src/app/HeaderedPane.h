#pragma once
// A pane of the window's lower half (the icon view, the image list): a bold header line above
// the pane's body.
#include <QLabel>
#include <QVBoxLayout>

namespace glyx {

struct THeaderedPane {
  QWidget *Widget;
  QLabel *Header;      // named HeaderName
  QVBoxLayout *Layout; // holds the header; the body goes below it
};

inline THeaderedPane NewHeaderedPane(QWidget *Parent, const char *HeaderName) {
  auto *pane = new QWidget(Parent);
  auto *layout = new QVBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto *header = new QLabel(pane);
  header->setObjectName(HeaderName);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  header->setFixedHeight(22);
  header->setContentsMargins(6, 0, 6, 0);
  header->setAutoFillBackground(true);
  layout->addWidget(header);
  return {pane, header, layout};
}

} // namespace glyx
