// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The "Selected" / "All" sub-menu through which the popups offer a command. "All" carries tag 1.
// A command called without a menu item acts on all, as "Add to view" does for a search's "Add all
// found icons to view".
#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <functional>

namespace glyx {

struct TSelectedAllMenu {
  QMenu *Menu = nullptr;
  QAction *Selected = nullptr;
  QAction *All = nullptr;
};

// A menu Title owned by Owner whose items call Command with themselves; Context ends the calls
// when it goes.
inline TSelectedAllMenu NewSelectedAllMenu(const QString &Title, QWidget *Owner, QObject *Context,
                                           const std::function<void(const QAction *)> &Command) {
  TSelectedAllMenu menu;
  menu.Menu = new QMenu(Title, Owner);
  menu.Selected =
      menu.Menu->addAction(QCoreApplication::translate("glyx::SelectedAllMenu", "Selected"));
  menu.All = menu.Menu->addAction(QCoreApplication::translate("glyx::SelectedAllMenu", "All"));
  menu.All->setData(1);
  for (QAction *item : {menu.Selected, menu.All})
    QObject::connect(item, &QAction::triggered, Context, [Command, item] { Command(item); });
  return menu;
}

// Whether a command called from Sender (or without one) acts on all rows or icons.
inline bool ActsOnAll(const QAction *Sender) {
  return !Sender || Sender->data().toInt() == 1;
}

} // namespace glyx
