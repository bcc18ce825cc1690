// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Registers the program's resource classes for one test and withdraws them at its end, so that
// tests of the bare registry in the same process see it empty.
#include "resources/ResourceClasses.h"

namespace glyx::test {

class ResourceClassesScope {
public:
  ResourceClassesScope() { RegisterResourceClasses(); }
  ~ResourceClassesScope() { UnregisterResourceClasses(); }
  ResourceClassesScope(const ResourceClassesScope &) = delete;
  ResourceClassesScope &operator=(const ResourceClassesScope &) = delete;
};

} // namespace glyx::test
