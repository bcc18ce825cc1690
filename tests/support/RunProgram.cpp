// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/RunProgram.h"

#include "support/TestFiles.h"

#include <cstdlib>
#include <sys/wait.h>

namespace glyx::test {

namespace {

std::string Quote(const std::string &Text) {
  std::string out = "'";
  for (char c : Text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

} // namespace

RunResult RunProgram(const std::filesystem::path &Program, const std::vector<std::string> &Args,
                     const std::filesystem::path &WorkDir, StartIn Start) {
  std::string command = Quote(Program.string());
  if (Start == StartIn::WorkDir)
    command = "cd " + Quote(WorkDir.string()) + " && " + command;
  for (const std::string &arg : Args)
    command += " " + Quote(arg);
  const auto out = WorkDir / "run.out", err = WorkDir / "run.err";
  command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
}

std::filesystem::path GlyxProgram() {
  return GLYX_EXE;
}

RunResult RunGlyx(const std::vector<std::string> &Args, const std::filesystem::path &Folder) {
  return RunProgram(GlyxProgram(), Args, Folder, StartIn::WorkDir);
}

} // namespace glyx::test
