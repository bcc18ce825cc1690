// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The list behind a status-bar message about files that were not shown or could not be read:
// one line per file with its reason, in a dialog the user opens by clicking the message.
#include <QString>
#include <QStringList>

class QWidget;

namespace glyx {

struct TReasonList {
  QString Title;     // the dialog's caption, "Files not shown"
  QStringList Lines; // "PATH: REASON"
  bool IsEmpty() const { return Lines.isEmpty(); }
};

// Shows the list modally over Owner.
void ShowReasonList(QWidget *Owner, const TReasonList &List);

} // namespace glyx
