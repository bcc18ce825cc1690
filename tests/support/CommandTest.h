// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A test of one glyx command, run as the built program in a temporary folder: Run gives the
// arguments after the command's name, Write puts an input file into the folder.
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace glyx::test {

class CommandTest : public ::testing::Test {
protected:
  explicit CommandTest(std::string Command) : FCommand(std::move(Command)) {}

  RunResult Run(const std::vector<std::string> &Args) {
    std::vector<std::string> all = {FCommand};
    all.insert(all.end(), Args.begin(), Args.end());
    return RunGlyx(all, FTree.Root());
  }
  std::filesystem::path Write(const std::string &Name, const std::vector<std::uint8_t> &Data) {
    return WriteFile(FTree.Path(Name), Data);
  }

  TempTree FTree;

private:
  std::string FCommand;
};

} // namespace glyx::test
