// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Runs part of a test as a user whom file permissions bind, so that the tests of unreadable and
// read-only folders also run as root (as in CI): there Folder is given to "nobody" and Body runs in
// a child process that has dropped to that user; for any other user Body simply runs.
#include <filesystem>
#include <functional>
#include <string>

namespace glyx::test {

// What Body returns, passed back from the child; a child that cannot drop its privileges or whose
// Body throws raises std::runtime_error with the reason.
std::string RunUnprivileged(const std::filesystem::path &Folder,
                            const std::function<std::string()> &Body);

} // namespace glyx::test
