// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ElapsedTime.h"

namespace glyx {

// Splits Seconds into whole days and the rest of the day. For example, 90061 seconds gives 1 day
// and 3661 seconds, so "01:01:01", or "001 01:01:01" once the day count is shown.
QString FormatElapsedTime(std::int64_t Seconds, bool DaysOnlyWhenNeeded) {
  const std::int64_t days = Seconds / 86400;
  const std::int64_t rest = Seconds % 86400;
  const QString time = QString("%1:%2:%3")
                           .arg(rest / 3600, 2, 10, QChar('0'))
                           .arg(rest / 60 % 60, 2, 10, QChar('0'))
                           .arg(rest % 60, 2, 10, QChar('0'));
  if (DaysOnlyWhenNeeded && days == 0)
    return time;
  return QString("%1 %2").arg(days, 3, 10, QChar('0')).arg(time);
}

} // namespace glyx
