// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/DateFormats.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace glyx {

namespace {

TDateFormats &Formats() {
  static TDateFormats formats;
  return formats;
}

bool HasSeparator(const QString &Format) {
  // True when the format holds any character other than Qt's date and time letters, the quote and
  // the space, so "d. M. yyyy" has one and "dMyyyy" has none.
  return Format.contains(QRegularExpression("[^dMyHhmszaApAPt' ]"));
}

} // namespace

void InitDateFormats() {
  const QLocale locale = QLocale::system();
  QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  QString longTime = locale.timeFormat(QLocale::LongFormat);
  // The long time of a locale may name the time zone; the column shows the local time only.
  longTime.remove(QRegularExpression("\\s*t+\\s*")).replace(QRegularExpression("\\s+$"), "");

  if (locale.language() == QLocale::Slovak && !HasSeparator(shortDate))
    shortDate = "d.M.yyyy";
  // For example "dd.MM/yyyy" becomes "dd.MM.yyyy".
  if (shortDate.contains('.'))
    shortDate.replace(QRegularExpression("[/\\-]"), ".");
  Formats() = {shortDate, longTime};
}

const TDateFormats &DateFormats() {
  // An empty short date means InitDateFormats has not run yet, so the first call reads the locale.
  if (Formats().ShortDate.isEmpty())
    InitDateFormats();
  return Formats();
}

QString FormatModified(double Days) {
  const double whole = std::floor(Days);
  const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
  // The fraction of a day becomes milliseconds: 45000.5 is the day 45000 days after 1899-12-30 at
  // 12:00:00, that is 43,200,000 ms.
  const auto msecs = static_cast<int>(std::llround((Days - whole) * 86400000.0));
  const QLocale locale = QLocale::system();
  QString text = locale.toString(date, DateFormats().ShortDate);
  // A time of 0 ms, or a fraction that rounds up to 86,400,000 ms, shows the date only.
  if (msecs != 0 && msecs < 86400000)
    text += ' ' + locale.toString(QTime(0, 0).addMSecs(msecs), DateFormats().LongTime);
  return text;
}

} // namespace glyx
