// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Answers the program's modal message boxes while a test runs, and remembers their texts.
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

namespace glyx::test {

class MessageBoxCatcher {
public:
  explicit MessageBoxCatcher(QMessageBox::StandardButton Answer = QMessageBox::Ok)
      : FAnswer(Answer) {
    FTimer.setInterval(5);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        FTexts << box->windowTitle() + ": " + box->text();
        box->done(FAnswer);
      }
    });
    FTimer.start();
  }

  void SetAnswer(QMessageBox::StandardButton Answer) { FAnswer = Answer; }
  // "Caption: text" of every box answered so far.
  const QStringList &Texts() const { return FTexts; }
  void Clear() { FTexts.clear(); }

private:
  QMessageBox::StandardButton FAnswer;
  QTimer FTimer;
  QStringList FTexts;
};

} // namespace glyx::test
