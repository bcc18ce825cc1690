// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// An error about one file or folder of the desktop's: the commands name the path before the
// message ("…/apps/x.png: Not a regular file").
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace glyx {

class TPathError : public std::runtime_error {
public:
  TPathError(std::filesystem::path Path, const std::string &Message)
      : std::runtime_error(Message), FPath(std::move(Path)) {}
  const std::filesystem::path &Path() const { return FPath; }

private:
  std::filesystem::path FPath;
};

// Runs Work; an error it raises (other than running out of memory) becomes one about Path.
template <class Work> decltype(auto) AboutPath(const std::filesystem::path &Path, Work &&work) {
  try {
    return std::forward<Work>(work)();
  } catch (const TPathError &) {
    throw;
  } catch (const std::bad_alloc &) {
    throw;
  } catch (const std::exception &e) {
    throw TPathError(Path, e.what());
  }
}

} // namespace glyx
