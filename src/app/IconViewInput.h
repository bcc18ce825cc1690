// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The icon view's keyboard and mouse beyond the thumbnails' own clicks: arrows, Home, End and
// the page keys move the current thumbnail (Shift extends the selection), Ctrl+A selects all,
// Escape clears, Delete removes from the view, Enter and Space preview, the menu key opens the
// popup, Ctrl+plus and Ctrl+minus change the thumbnails' size; Escape in the filter box clears it.
#include <QObject>

class QKeyEvent;
class QLineEdit;

namespace glyx {

class TIconViewPanel;

class TIconViewInput : public QObject {
public:
  TIconViewInput(TIconViewPanel &View, QLineEdit &Filter);

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  // Whether the view takes the key itself (before the window's shortcuts).
  bool IsViewKey(const QKeyEvent &Key) const;
  bool ViewKeyPress(const QKeyEvent &Key);
  // The position the key moves the current thumbnail to, -1 when it moves nowhere.
  int KeyTarget(int Key) const;

  TIconViewPanel &FView;
  QLineEdit &FFilter;
};

} // namespace glyx
