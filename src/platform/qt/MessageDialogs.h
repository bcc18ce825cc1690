// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The program's message boxes and the hourglass cursor.
#include <QString>

namespace glyx {

// Yes/No with a question icon; true only for Yes. An empty caption reads "Confirmation".
bool ShowConfirmation(const QString &Text, const QString &Caption = {}, bool Restore = false);
// OK with a warning icon; an empty caption reads "Warning".
void ShowWarning(const QString &Text, const QString &Caption = {}, bool Restore = false);
// OK with an information icon; an empty caption reads "Information".
void ShowInformation(const QString &Text, const QString &Caption = {}, bool Restore = false);

// Shows the hourglass for its lifetime, also when the work in between fails.
class THourglass {
public:
  THourglass();
  ~THourglass();
  THourglass(const THourglass &) = delete;
  THourglass &operator=(const THourglass &) = delete;
};

} // namespace glyx
