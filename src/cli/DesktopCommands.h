// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the commands that work on the desktop's folders (install-icon, desktop-entry) share: the
// check of an icon or entry name, and errors that name the file they are about.
#include "cli/CliSupport.h"
#include "desktop/IconTheme.h"
#include "desktop/PathError.h"

#include <filesystem>
#include <string>

namespace glyx::cli {

inline const CLI::Validator IconNameValidator(
    [](std::string &Text) -> std::string {
      return IsSafeIconName(Text) ? ""
                                  : "letters, digits and . _ + - only, not starting with a dot";
    },
    "NAME");

// ForFile about File, except that an error about another path names that one.
template <class Work> decltype(auto) ForPath(const std::filesystem::path &File, Work &&work) {
  return ForFile(File, [&]() -> decltype(auto) {
    try {
      return std::forward<Work>(work)();
    } catch (const TPathError &e) {
      throw FileError(e.Path(), e.what());
    }
  });
}

} // namespace glyx::cli
