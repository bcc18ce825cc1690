// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How the window's commands report a failure that ends them: the application's standard error
// box with the error's own text.
#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include <exception>

namespace glyx {

// The error box of Text, shown as it is: a file name it quotes is never read as markup.
inline void ShowErrorText(QWidget *Owner, const QString &Text) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), Text, QMessageBox::Ok,
                  Owner);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

inline void ReportError(QWidget *Owner, const std::exception &Error) {
  ShowErrorText(Owner, QString::fromUtf8(Error.what()));
}

// Runs a command; its own closing steps run first, then a failure is reported.
template <class Body> void RunCommand(QWidget *Owner, Body Command) {
  try {
    Command();
  } catch (const std::exception &error) {
    ReportError(Owner, error);
  }
}

} // namespace glyx
