// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Process counters: the working set and the system tick count.
#include <cstdint>

namespace glyx {

// The resident set size of this process in bytes (0 when it cannot be read).
std::uint64_t GetWorkingSetSize();

// Milliseconds since an arbitrary fixed point (monotonic).
std::uint64_t GetTickCount64();

} // namespace glyx
