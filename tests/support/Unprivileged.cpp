// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Unprivileged.h"

#include <exception>
#include <stdexcept>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace glyx::test {

namespace fs = std::filesystem;

namespace {

// Gives Folder and everything in it to the user and group.
void GiveTo(const fs::path &Folder, uid_t User, gid_t Group) {
  if (::lchown(Folder.c_str(), User, Group) != 0)
    throw std::runtime_error("cannot give " + Folder.string() + " to the unprivileged user");
  for (const auto &entry : fs::recursive_directory_iterator(Folder))
    if (::lchown(entry.path().c_str(), User, Group) != 0)
      throw std::runtime_error("cannot give " + entry.path().string() +
                               " to the unprivileged user");
}

// In the child: drops to the user, runs Body and writes its result to Out; never returns.
[[noreturn]] void RunChild(uid_t User, gid_t Group, const std::function<std::string()> &Body,
                           int Out) {
  std::string result;
  int status = 0;
  if (::setgroups(0, nullptr) != 0 || ::setgid(Group) != 0 || ::setuid(User) != 0 ||
      ::geteuid() == 0) {
    result = "cannot drop the privileges of root";
    status = 2;
  } else {
    try {
      result = Body();
    } catch (const std::exception &error) {
      result = error.what();
      status = 1;
    }
  }
  for (std::size_t written = 0; written < result.size();) {
    const ssize_t n = ::write(Out, result.data() + written, result.size() - written);
    if (n <= 0)
      ::_exit(3);
    written += std::size_t(n);
  }
  ::_exit(status);
}

} // namespace

std::string RunUnprivileged(const fs::path &Folder, const std::function<std::string()> &Body) {
  if (::geteuid() != 0)
    return Body();
  const passwd *nobody = ::getpwnam("nobody");
  if (nobody == nullptr)
    throw std::runtime_error("there is no user \"nobody\" to run as");
  const uid_t user = nobody->pw_uid;
  const gid_t group = nobody->pw_gid;
  GiveTo(Folder, user, group);

  int pipe[2];
  if (::pipe(pipe) != 0)
    throw std::runtime_error("cannot make a pipe to the unprivileged child");
  const pid_t child = ::fork();
  if (child < 0)
    throw std::runtime_error("cannot start the unprivileged child");
  if (child == 0) {
    ::close(pipe[0]);
    RunChild(user, group, Body, pipe[1]);
  }
  ::close(pipe[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
    result.append(buffer, std::size_t(n));
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the unprivileged child failed: " + result);
  return result;
}

} // namespace glyx::test
