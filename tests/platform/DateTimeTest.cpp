// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace glyx {
namespace {

// Compares every field, Millisecond included, so a decode that is one millisecond off fails the
// case.
bool SameParts(const TDateTimeParts &A, const TDateTimeParts &B) {
  return A.Year == B.Year && A.Month == B.Month && A.Day == B.Day && A.Hour == B.Hour &&
         A.Minute == B.Minute && A.Second == B.Second && A.Millisecond == B.Millisecond;
}

// Each case is checked in both directions: encoding the parts must give the value, and decoding
// the value must give back the same parts. For example, 1.75 is one day after day 0 plus 18 of 24
// hours.
TEST(DateTime, EncodesDaysSince30December1899) {
  struct Case {
    TDateTimeParts Parts;
    TDateTime Value;
  };
  // For 29 December at 06:00, the value -1.25 means day -1 plus a quarter day. The fraction is
  // read from the magnitude, not summed as -1 + 0.25 = -0.75.
  const Case cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},         {{1899, 12, 31, 18, 0, 0, 0}, 1.75},
      {{1899, 12, 29, 6, 0, 0, 0}, -1.25}, // before day 0 the fraction still counts forward
      {{1900, 3, 1, 0, 0, 0, 0}, 61.0},    // 1900 is no leap year
      {{1970, 1, 1, 0, 0, 0, 0}, UnixDateDelta}, {{2000, 2, 29, 12, 0, 0, 0}, 36585.5},
      {{2024, 7, 15, 6, 0, 0, 0}, 45488.25},
  };
  for (const Case &c : cases) {
    EXPECT_DOUBLE_EQ(EncodeDateTime(c.Parts), c.Value) << c.Value;
    EXPECT_TRUE(SameParts(DecodeDateTime(c.Value), c.Parts)) << c.Value;
  }
}

TEST(DateTime, DecodeRoundsToTheMillisecondAcrossMidnight) {
  const TDateTimeParts noon{2023, 10, 5, 12, 34, 56, 789};
  EXPECT_TRUE(SameParts(DecodeDateTime(EncodeDateTime(noon)), noon));

  // Adding 1 - 1e-10 day lands about 9 microseconds before 1 January. Rounding to the millisecond
  // must carry into the next day, month and year instead of giving 23:59:59.999.
  const TDateTime almostMidnight = EncodeDateTime({2023, 12, 31, 0, 0, 0, 0}) + 1 - 1e-10;
  EXPECT_TRUE(SameParts(DecodeDateTime(almostMidnight), {2024, 1, 1, 0, 0, 0, 0}));
}

// Sets TZ for the lifetime of the object and restores the previous zone.
class ScopedTimeZone {
public:
  // Copies TZ before it is overwritten, since the string getenv returns may be overwritten by a
  // later setenv.
  explicit ScopedTimeZone(const char *Zone) {
    if (const char *old = std::getenv("TZ"))
      FOld = old;
    setenv("TZ", Zone, 1);
    // tzset makes the C library reread TZ, so local-time conversions use the new zone at once.
    tzset();
  }
  // Puts the earlier value back, or removes TZ if there was none, and calls tzset again so later
  // tests see the original zone.
  ~ScopedTimeZone() {
    if (FOld)
      setenv("TZ", FOld->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  // Empty when TZ was unset, which the destructor keeps apart from TZ set to an empty string.
  std::optional<std::string> FOld;
};

TEST(DateTime, UnixTimeBecomesLocalTimeWithTheRulesOfItsDate) {
  // POSIX rule: one hour east of UTC in winter and two in summer, switching on the last Sunday of
  // March and of October.
  ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  const std::time_t winterNoonUtc = 1705320000; // 2024-01-15 12:00:00 UTC
  const std::time_t summerNoonUtc = 1721044800; // 2024-07-15 12:00:00 UTC
  EXPECT_TRUE(SameParts(DecodeDateTime(UnixTimeToLocalDateTime(winterNoonUtc)),
                        {2024, 1, 15, 13, 0, 0, 0}));
  // Summer noon gives 14:00 because daylight time applies on that date. The 250,000,000
  // nanoseconds come out as 250 milliseconds.
  EXPECT_TRUE(SameParts(DecodeDateTime(UnixTimeToLocalDateTime(summerNoonUtc, 250'000'000)),
                        {2024, 7, 15, 14, 0, 0, 250}));
}

} // namespace
} // namespace glyx
