// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
#include <QVariant>

namespace glyx {

// Compares two values by the kind of A: integers as 64-bit integers, floating-point and date
// values as doubles, everything else as text with the user locale's case-sensitive order.
// Returns -1, 0 or 1.
int CompareVariants(const QVariant &A, const QVariant &B);

} // namespace glyx
