// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Runs a program with arguments through the shell, its output and errors caught in files.
#include <filesystem>
#include <string>
#include <vector>

namespace glyx::test {

struct RunResult {
  int Status = -1; // the exit status; -1 when the program did not exit normally
  std::string Out;
  std::string Err;
};

// The folder the program starts in: the test's own, or the work folder (for relative paths).
enum class StartIn { TestFolder, WorkDir };

// Runs Program with Args (each quoted for the shell); WorkDir holds the capture files.
RunResult RunProgram(const std::filesystem::path &Program, const std::vector<std::string> &Args,
                     const std::filesystem::path &WorkDir, StartIn Start = StartIn::TestFolder);

// The glyx under test, as built beside the tests.
std::filesystem::path GlyxProgram();

// Runs the glyx under test with Args, started in Folder (relative paths are Folder's), which also
// holds the capture files. Every test of the command line runs glyx this way.
RunResult RunGlyx(const std::vector<std::string> &Args, const std::filesystem::path &Folder);

} // namespace glyx::test
