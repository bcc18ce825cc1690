// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/MenuCache.h"

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// environ hands this process's environment to the tool, so the tool sees the same PATH and other
// variables.
extern char **environ;

namespace glyx {

namespace fs = std::filesystem;

namespace {

constexpr auto ToolTimeLimit = std::chrono::seconds(5);

// Runs a tool found on the path with its output discarded, waiting at most ToolTimeLimit.
void RunTool(std::vector<std::string> Arguments) {
  // Arguments is taken by value so that its strings can lend the mutable char pointers argv needs.
  // The pointers stay valid until the tool has been reaped.
  std::vector<char *> argv;
  for (std::string &argument : Arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard input, output and errors all point to /dev/null, so the tool can neither wait for
  // input nor print.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
  pid_t pid = 0;
  // posix_spawnp looks the tool up on PATH; a non-zero result means it could not be started.
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed)
    return; // not installed
  const auto deadline = std::chrono::steady_clock::now() + ToolTimeLimit;
  int status = 0;
  // Polling every 20 ms bounds the wait. waitpid returning the pid, or -1, ends the loop.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // The killed tool is reaped so that no zombie process stays behind.
      waitpid(pid, &status, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool Exists(const fs::path &Path) {
  std::error_code error;
  return fs::exists(Path, error);
}

} // namespace

void RefreshMenuCache(const fs::path &ApplicationsDir, const fs::path &ThemeDir) {
  // Each tool runs only where its cache already exists, so no cache is made where there was none.
  if (Exists(ApplicationsDir / "mimeinfo.cache"))
    RunTool({"update-desktop-database", "-q", ApplicationsDir.string()});
  if (Exists(ThemeDir / "icon-theme.cache"))
    RunTool({"gtk-update-icon-cache", "-q", "-t", "-f", ThemeDir.string()});
}

} // namespace glyx
