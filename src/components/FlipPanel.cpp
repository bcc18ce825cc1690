// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/FlipPanel.h"

#include "components/Colors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace glyx {

// FSign is a child of FHeader, so it is drawn inside the header; FullHeight is the panel's height
// while expanded.
TFlipPanel::TFlipPanel(const QString &Caption, int FullHeight, QWidget *Parent)
    : QWidget(Parent), FHeader(new QLabel(Caption, this)), FSign(new QLabel(FHeader)),
      FBody(new QWidget(this)), FFullHeight(FullHeight) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Zero margins and spacing make header and body fill exactly the fixed heights set below.
  layout->setSpacing(0);
  QFont bold = FHeader->font();
  bold.setBold(true);
  FHeader->setFont(bold);
  FHeader->setFixedHeight(HeaderHeight);
  FHeader->setContentsMargins(6, 0, 6, 0);
  // Without auto-fill, the Window colour that SetHeaderColor puts in the palette would not be
  // painted.
  FHeader->setAutoFillBackground(true);
  FHeader->setCursor(Qt::PointingHandCursor);
  // Header clicks reach this panel's eventFilter, which toggles the panel.
  FHeader->installEventFilter(this);
  auto *signPlace = new QHBoxLayout(FHeader);
  signPlace->setContentsMargins(0, 0, 0, 0);
  // The stretch pushes the sign to the header's right end.
  signPlace->addStretch(1);
  signPlace->addWidget(FSign);
  FSign->setObjectName("Sign");
  ShowSign();
  layout->addWidget(FHeader);
  layout->addWidget(FBody, 1);
  // FExpanded starts true, so the panel starts at its full height with the body shown.
  setFixedHeight(FFullHeight);
}

void TFlipPanel::SetExpanded(bool Value) {
  // Returning early skips resetting the height and sign when nothing changes.
  if (Value == FExpanded)
    return;
  FExpanded = Value;
  FBody->setVisible(Value);
  // Folded, the panel is exactly HeaderHeight (20) high, so only the header shows.
  setFixedHeight(Value ? FFullHeight : HeaderHeight);
  ShowSign();
}

void TFlipPanel::ShowSign() {
  // The sign shows what the next click does: the up arrow folds, the down arrow opens.
  FSign->setText(FExpanded ? QString(QChar(0x25B4)) : QString(QChar(0x25BE))); // ▴ folds, ▾ opens
  FSign->setAccessibleName(FExpanded ? tr("Fold \"%1\"").arg(FHeader->text())
                                     : tr("Unfold \"%1\"").arg(FHeader->text()));
  FHeader->setToolTip(FExpanded ? tr("Click to fold") : tr("Click to open"));
}

void TFlipPanel::SetHeaderColor(const QColor &Color) {
  QPalette palette = FHeader->palette();
  palette.setColor(QPalette::Window, Color);
  // The sign gets the same palette, so its arrow takes the header's readable text colour too.
  palette.setColor(QPalette::WindowText, TextColorOn(Color));
  FHeader->setPalette(palette);
  FSign->setPalette(palette);
}

bool TFlipPanel::eventFilter(QObject *Watched, QEvent *Event) {
  if (Watched == FHeader && Event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
    SetExpanded(!FExpanded);
    emit Click(this);
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

} // namespace glyx
