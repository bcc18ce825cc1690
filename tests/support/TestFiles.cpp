// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/TestFiles.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace glyx::test {

std::filesystem::path WriteFile(const std::filesystem::path &File,
                                const std::vector<std::uint8_t> &Data) {
  std::ofstream out(File, std::ios::binary);
  if (!out.write(reinterpret_cast<const char *>(Data.data()), std::ssize(Data)))
    throw std::runtime_error("cannot write " + File.string());
  return File;
}

std::string ReadText(const std::filesystem::path &File) {
  std::ifstream in(File, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace glyx::test
