// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Splitting comma text: items are separated by commas or blanks, double quotes group an item
// that holds blanks ("" inside quotes is one quote), two commas in a row and a trailing comma
// give empty items.
#include <string>
#include <vector>

namespace glyx {

std::vector<std::string> SplitCommaText(const std::string &Text);

} // namespace glyx
