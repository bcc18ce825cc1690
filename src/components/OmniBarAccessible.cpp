// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/OmniBarAccessible.h"

#include "components/OmniBar.h"

#include <QAccessibleWidget>
#include <QMenu>

namespace glyx {

namespace {

// Wraps one TOmniBar; each query reads the bar's current state, so a change of mode or menu shows
// up on the next call.
class TOmniBarAccessible : public QAccessibleWidget {
public:
  explicit TOmniBarAccessible(TOmniBar *Bar) : QAccessibleWidget(Bar) {}

  // Asked each time: a bar becomes a button after it is made.
  QAccessible::Role role() const override {
    if (!Bar().ButtonMode())
      return QAccessible::StaticText;
    return Bar().DropDownMenu() ? QAccessible::ButtonMenu : QAccessible::PushButton;
  }

  QString text(QAccessible::Text Kind) const override {
    QString text = QAccessibleWidget::text(Kind);
    // Only the Name falls back to the caption, and only when the widget gives no accessible name
    // of its own; other kinds pass through unchanged.
    if (Kind == QAccessible::Name && text.isEmpty())
      text = Bar().Caption();
    return text;
  }

  QStringList actionNames() const override {
    return Bar().ButtonMode() ? QStringList{pressAction()} : QStringList{};
  }

  void doAction(const QString &Action) override {
    // A press is ignored for any other action name, for a bar in text mode or for a disabled bar.
    if (Action != pressAction() || !Bar().ButtonMode() || !Bar().isEnabled())
      return;
    // With a menu, the press opens it just below the bar's bottom-left corner; otherwise the bar's
    // Click signal fires with the bar as sender.
    if (QMenu *menu = Bar().DropDownMenu())
      menu->popup(Bar().mapToGlobal(QPoint(0, Bar().height())));
    else
      emit Bar().Click(&Bar());
  }

private:
  // The static_cast holds because the factory makes this wrapper only for objects that are
  // TOmniBar.
  TOmniBar &Bar() const { return *static_cast<TOmniBar *>(widget()); }
};

} // namespace

QAccessibleInterface *OmniBarAccessibleFactory(const QString &, QObject *Object) {
  // Returning nullptr for other objects lets Qt try its other factories.
  if (auto *bar = qobject_cast<TOmniBar *>(Object))
    return new TOmniBarAccessible(bar);
  return nullptr;
}

} // namespace glyx
