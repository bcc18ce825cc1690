// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rtl/DateTime.h"

#include <cmath>
#include <cstdint>

namespace glyx {
namespace {

constexpr double MillisecondsPerDay = 86400000.0;

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Counts years from March, so January and February belong to the year before and the leap day
  // falls at the year's end.
  y -= m <= 2;
  // An era is 400 years (146097 days), and the subtraction makes the division round down for
  // negative years.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day of the year counted from 1 March. For 1 February, m is 2, so (153*11+2)/5 = 337.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 brings day 0 to 1970-01-01. For that date, y = 1969 and era = 4, giving 584388 + 135080
  // - 719468 = 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, TDateTimeParts &Parts) {
  z += 719468;
  // Rounds the era down for days before 0000-03-01, just as DaysFromCivil does.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days out of the day of the era, which gives the year of the era (0..399).
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  Parts.Day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March: 0..9 are March to December, and 10 and 11 are January and
  // February.
  Parts.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February fall in the next calendar year, because the year was counted from March.
  Parts.Year = static_cast<int>(yoe + era * 400 + (Parts.Month <= 2));
}

} // namespace

TDateTime EncodeDateTime(const TDateTimeParts &Parts) {
  const double days =
      static_cast<double>(DaysFromCivil(Parts.Year, Parts.Month, Parts.Day)) + UnixDateDelta;
  const double time =
      (((Parts.Hour * 60.0 + Parts.Minute) * 60.0 + Parts.Second) * 1000.0 + Parts.Millisecond) /
      MillisecondsPerDay;
  // Before day 0 the time is subtracted, so 29 December 1899 06:00 gives -1 - 0.25 = -1.25.
  return days >= 0 ? days + time : days - time;
}

TDateTimeParts DecodeDateTime(TDateTime Value) {
  // trunc rounds toward zero, so -1.25 splits into day -1 and 0.25 of a day, which is 06:00.
  double days = std::trunc(Value);
  auto ms = static_cast<std::int64_t>(std::llround(std::fabs(Value - days) * MillisecondsPerDay));
  if (ms >= static_cast<std::int64_t>(MillisecondsPerDay)) { // rounded up to the next midnight
    ms = 0;
    days += 1; // the fraction counts forward on either side of day 0
  }
  TDateTimeParts parts;
  // Converts the day count back to days since 1970 for CivilFromDays.
  CivilFromDays(static_cast<std::int64_t>(days - UnixDateDelta), parts);
  parts.Millisecond = static_cast<int>(ms % 1000);
  parts.Second = static_cast<int>(ms / 1000 % 60);
  parts.Minute = static_cast<int>(ms / 60000 % 60);
  // Hour stays within 0..23, because ms is always below a full day here.
  parts.Hour = static_cast<int>(ms / 3600000);
  return parts;
}

TDateTime UnixTimeToLocalDateTime(std::time_t Seconds, long Nanoseconds) {
  std::tm local{};
  if (localtime_r(&Seconds, &local) == nullptr)
    return static_cast<double>(Seconds) / 86400.0 + UnixDateDelta; // out of range: stay in UTC
  TDateTimeParts parts{local.tm_year + 1900,
                       local.tm_mon + 1,
                       local.tm_mday,
                       local.tm_hour,
                       local.tm_min,
                       local.tm_sec,
                       0};
  // Nanoseconds become a fraction of a day. For example 500000000 ns is 500 ms, which is
  // 500/86400000 of a day.
  const double fraction = static_cast<double>(Nanoseconds) / 1e6 / MillisecondsPerDay;
  const TDateTime value = EncodeDateTime(parts);
  // The fraction takes the sign that EncodeDateTime gives the time of day.
  return value >= 0 ? value + fraction : value - fraction;
}

} // namespace glyx
