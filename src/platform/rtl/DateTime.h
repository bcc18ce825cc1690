// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Date-times as the program keeps them: a double counting days since 30 December 1899, the time
// of day as the fraction. Before that day the value is negative and the fraction still counts
// forward from midnight (-1.25 is 29 December 1899, 06:00).
#include <ctime>

namespace glyx {

using TDateTime = double;

// Days from 30 December 1899 to 1 January 1970.
constexpr TDateTime UnixDateDelta = 25569.0;

struct TDateTimeParts {
  int Year = 1899;
  int Month = 12; // 1..12
  int Day = 30;   // 1..31
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
};

// Fields out of range are not checked: they carry over as plain arithmetic (month 13 is not
// valid input).
TDateTime EncodeDateTime(const TDateTimeParts &Parts);
// Milliseconds are rounded to the nearest.
TDateTimeParts DecodeDateTime(TDateTime Value);

// A moment in Unix time (seconds and nanoseconds since 1970 UTC) as local time, with the time
// zone rules in force at that moment (so a winter date stays in winter time in summer).
TDateTime UnixTimeToLocalDateTime(std::time_t Seconds, long Nanoseconds = 0);

} // namespace glyx
