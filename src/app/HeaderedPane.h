// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A pane of the window's lower half (the icon view, the image list): a bold header line above
// the pane's body.
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace glyx {

// A header line that shortens its text in the middle when the pane is narrower than the text,
// instead of asking for the text's width: a long caption never widens the window.
class THeaderLabel : public QLabel {
public:
  using QLabel::QLabel;
  QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
  QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    const QRect area = contentsRect();
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
  }
};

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
  auto *header = new THeaderLabel(pane);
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
