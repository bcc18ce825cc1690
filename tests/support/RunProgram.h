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

// Runs Program with Args (each quoted for the shell); WorkDir holds the capture files.
RunResult RunProgram(const std::filesystem::path &Program, const std::vector<std::string> &Args,
                     const std::filesystem::path &WorkDir);

} // namespace glyx::test
