// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A panel with a bold caption header that folds the panel to its header and unfolds it to its
// full height when the header is clicked. A sign at the header's right end shows which way a
// click goes (down: it opens, up: it folds).
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace glyx {

class TFlipPanel : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool Expanded READ Expanded WRITE SetExpanded)
public:
  TFlipPanel(const QString &Caption, int FullHeight, QWidget *Parent = nullptr);

  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value);
  // The header's background; its text takes black or white, whichever reads better.
  void SetHeaderColor(const QColor &Color);
  // The area below the header that holds the panel's controls.
  QWidget *Body() const { return FBody; }

signals:
  // The header was clicked (after the panel folded or unfolded).
  void Click(TFlipPanel *Sender);

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  static constexpr int HeaderHeight = 20;
  void ShowSign();

  QLabel *FHeader;
  QLabel *FSign; // in the header
  QWidget *FBody;
  int FFullHeight;
  bool FExpanded = true;
};

} // namespace glyx
