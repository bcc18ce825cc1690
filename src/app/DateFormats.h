// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The date and time formats of the "Modified" column, taken from the user's locale at start-up.
#include <QString>

namespace glyx {

struct TDateFormats {
  QString ShortDate; // e.g. "dd.MM.yyyy"
  QString LongTime;  // e.g. "HH:mm:ss"
};

// Reads the user's default locale (the process locale) and applies the program's rules: for
// Slovak without a date separator the short date is "d.M.yyyy"; a short date that holds a "."
// uses "." as its only separator.
void InitDateFormats();
const TDateFormats &DateFormats();

// Days since 1899-12-30 (local time) as "short date long time", without the time at midnight.
QString FormatModified(double Days);

} // namespace glyx
