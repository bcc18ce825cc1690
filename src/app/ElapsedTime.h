// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QString>

#include <cstdint>

namespace glyx {

// "hh:mm:ss"; with more than a day, or always when DaysOnlyWhenNeeded is false, the day count
// comes first with at least three digits: "001 01:01:01".
QString FormatElapsedTime(std::int64_t Seconds, bool DaysOnlyWhenNeeded);

} // namespace glyx
