// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The registry pointed at a temporary folder for the life of the object, for the benchmarks
// that write the user's hive.
#include "platform/registry/RegistryApi.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace glyx::bench {

class TemporaryRegistry {
public:
  TemporaryRegistry() {
    std::string pattern = (std::filesystem::temp_directory_path() / "registry-XXXXXX").string();
    FFolder = ::mkdtemp(pattern.data());
    SetRegistryRoot(FFolder);
  }
  ~TemporaryRegistry() {
    ResetRegistryRoot();
    std::filesystem::remove_all(FFolder);
  }
  TemporaryRegistry(const TemporaryRegistry &) = delete;
  TemporaryRegistry &operator=(const TemporaryRegistry &) = delete;

private:
  std::filesystem::path FFolder;
};

} // namespace glyx::bench
