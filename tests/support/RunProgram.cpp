#include "support/RunProgram.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace glyx::test {

namespace {

std::string Quote(const std::string &Text) {
  std::string out = "'";
  for (char c : Text)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string ReadText(const std::filesystem::path &File) {
  std::ifstream in(File, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

} // namespace

RunResult RunProgram(const std::filesystem::path &Program, const std::vector<std::string> &Args,
                     const std::filesystem::path &WorkDir) {
  std::string command = Quote(Program.string());
  for (const std::string &arg : Args)
    command += " " + Quote(arg);
  const auto out = WorkDir / "run.out", err = WorkDir / "run.err";
  command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
}

} // namespace glyx::test
