// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/VersionResource.h"

#include "platform/rtl/Streams.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"

#include <stdexcept>

namespace glyx::test {

Bytes VersionResource(const std::string &Version, const std::vector<std::string> &Strings) {
  const TempTree tree;
  std::vector<std::string> args{"version", tree.Path("version.res").string(), Version};
  args.insert(args.end(), Strings.begin(), Strings.end());
  const RunResult run = RunProgram(GLYX_MAKE_RESOURCE_DLL, args, tree.Root());
  if (run.Status != 0)
    throw std::runtime_error("make_resource_dll failed: " + run.Err);
  return ReadFileBytes(tree.Path("version.res"));
}

} // namespace glyx::test
