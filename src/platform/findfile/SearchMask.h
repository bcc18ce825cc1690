// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The search targets of a folder and a mask text as the search panel gives them: the mask text
// is trimmed, ";" counts as ",", and each comma-text item becomes "<folder>/<item>". An empty
// item means every file of the folder.
#include <string>
#include <vector>

namespace glyx {

std::vector<std::string> SearchPathsFor(const std::string &Folder, const std::string &MaskText);

} // namespace glyx
