// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/qt/MessageDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace glyx {

namespace {

// The owner of a message box: the active window, else the first visible top-level window.
QWidget *MessageOwnerWindow() {
  // The active window is preferred, so the box appears over the window the user is working in.
  if (QWidget *active = QApplication::activeWindow())
    return active;
  // When the program has no active window, the first visible top-level window is used. A null
  // owner makes a box without a parent.
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible())
      return w;
  return nullptr;
}

QMessageBox::StandardButton Show(QMessageBox::Icon Icon, const QString &Text,
                                 const QString &Caption, const QString &DefaultCaption,
                                 QMessageBox::StandardButtons Buttons, bool Restore) {
  QWidget *owner = MessageOwnerWindow();
  // Restore brings a minimised owner back, so the modal box is not hidden with it.
  if (Restore && owner && owner->isMinimized())
    owner->showNormal();
  QMessageBox box(Icon, Caption.isEmpty() ? DefaultCaption : Caption, Text, Buttons, owner);
  box.setTextFormat(Qt::PlainText); // messages quote file names, which are never markup
  // exec blocks in a local event loop until a button or closing ends the box.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

bool ShowConfirmation(const QString &Text, const QString &Caption, bool Restore) {
  // Any result other than Yes, including a closed box, counts as false.
  return Show(QMessageBox::Question, Text, Caption,
              QCoreApplication::translate("glyx::MessageDialogs", "Confirmation"),
              QMessageBox::Yes | QMessageBox::No, Restore) == QMessageBox::Yes;
}

void ShowWarning(const QString &Text, const QString &Caption, bool Restore) {
  Show(QMessageBox::Warning, Text, Caption,
       QCoreApplication::translate("glyx::MessageDialogs", "Warning"), QMessageBox::Ok, Restore);
}

void ShowInformation(const QString &Text, const QString &Caption, bool Restore) {
  Show(QMessageBox::Information, Text, Caption,
       QCoreApplication::translate("glyx::MessageDialogs", "Information"), QMessageBox::Ok,
       Restore);
}

THourglass::THourglass() {
  // Qt stacks override cursors, so nested THourglass objects each push one cursor and the
  // destructor pops it again.
  QApplication::setOverrideCursor(Qt::WaitCursor);
}
THourglass::~THourglass() {
  QApplication::restoreOverrideCursor();
}

} // namespace glyx
