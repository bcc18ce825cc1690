// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/TempTree.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace glyx::test {

TempTree::TempTree() {
  std::string name = (std::filesystem::temp_directory_path() / "glyx-test-XXXXXX").string();
  if (mkdtemp(name.data()) == nullptr)
    throw std::runtime_error("cannot create a temporary folder");
  FRoot = name;
}

TempTree::~TempTree() {
  std::error_code ignored;
  std::filesystem::remove_all(FRoot, ignored);
}

std::filesystem::path TempTree::AddFile(std::string_view Relative, std::string_view Content) {
  const std::filesystem::path path = Path(Relative);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  if (!file.write(Content.data(), std::ssize(Content)))
    throw std::runtime_error("cannot write " + path.string());
  return path;
}

std::filesystem::path TempTree::AddFolder(std::string_view Relative) {
  const std::filesystem::path path = Path(Relative);
  std::filesystem::create_directories(path);
  return path;
}

std::filesystem::path TempTree::AddSymlink(std::string_view Relative,
                                           const std::filesystem::path &Target) {
  const std::filesystem::path path = Path(Relative);
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::create_symlink(Target, path);
  return path;
}

} // namespace glyx::test
