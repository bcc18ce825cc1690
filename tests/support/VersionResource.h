// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Version resources for test modules, made by the program's own resource packer
// (make_resource_dll version): an application's, language 0409, code page 04E4.
#include "support/IcoBuilder.h"

#include <string>
#include <vector>

namespace glyx::test {

// File and product version Version ("A.B.C.D") and the KEY=VALUE strings (UTF-8) in order.
Bytes VersionResource(const std::string &Version, const std::vector<std::string> &Strings);

} // namespace glyx::test
