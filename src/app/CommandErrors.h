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

inline void ReportError(QWidget *Owner, const std::exception &Error) {
  QMessageBox::critical(Owner, QApplication::applicationName(), QString::fromUtf8(Error.what()));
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
