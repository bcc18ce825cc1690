// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ReasonList.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace glyx {

void ShowReasonList(QWidget *Owner, const TReasonList &List) {
  // The dialog lives on the stack and exec blocks until the user closes it; widgets added to the
  // layout become its children and are freed with it.
  QDialog dialog(Owner);
  dialog.setObjectName("ReasonList");
  dialog.setWindowTitle(List.Title);
  auto *layout = new QVBoxLayout(&dialog);
  // With the title "Files not shown" and three lines, the header reads "Files not shown (3):".
  layout->addWidget(new QLabel(QString("%1 (%2):").arg(List.Title).arg(List.Lines.size())));
  auto *lines = new QPlainTextEdit(List.Lines.join('\n'));
  lines->setReadOnly(true);
  // NoWrap keeps each "PATH: REASON" on one line.
  lines->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(lines, 1);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // The Close button emits rejected, which ends exec.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(640, 360);
  dialog.exec();
}

} // namespace glyx
