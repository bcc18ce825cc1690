// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Every command given a pipe or a folder where it reads a file answers with an error that names
// the file, instead of waiting on the pipe or reading the folder as a file (a wait would hang the
// test; bench/odd_inputs.sh times the answers).
#include "support/RunProgram.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;

TEST(OddInputs, PipesAndFoldersAreRefusedAtOnce) {
  test::TempTree tree;
  const fs::path fifo = tree.Path("pipe.ico"), folder = tree.AddFolder("folder.ico");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path &input : {fifo, folder}) {
    const std::string in = input.string(), out = tree.Path("out.ico").string();
    for (const std::vector<std::string> &args : {std::vector<std::string>{"ico", in},
                                                 {"ico", in, "--resave", out},
                                                 {"render", in, "-o", out + ".png"},
                                                 {"pe", in},
                                                 {"pe", in, "--resave", out},
                                                 {"count", in},
                                                 {"icons", in},
                                                 {"extract", in, "--all"},
                                                 {"library", "list", in},
                                                 {"library", "remove", in, "0"},
                                                 {"library", "add", out, in}}) {
      SCOPED_TRACE(args[0] + " " + in);
      const test::RunResult r = test::RunGlyx(args, tree.Root());
      EXPECT_EQ(r.Status, 1);
      EXPECT_EQ(r.Err.rfind("glyx: " + in + ": ", 0), 0u) << r.Err;
      EXPECT_TRUE(r.Err.find("Not a regular file") != std::string::npos ||
                  r.Err.find("Is a directory") != std::string::npos ||
                  r.Err.find("No such file") != std::string::npos)
          << r.Err;
    }
  }
}

// A file of the kernel's that says it is empty but is not (/proc/self/mem fails every read):
// every command names it with the error, none counts it as empty.
TEST(OddInputs, FilesWhoseSizeSaysNothingAreNoEmptyFiles) {
  test::TempTree tree;
  const std::string mem = "/proc/self/mem";
  if (!fs::exists(mem))
    GTEST_SKIP() << "no /proc";
  for (const std::vector<std::string> &args :
       {std::vector<std::string>{"count", mem}, {"png", mem, "-o", "out"}, {"icons", mem}}) {
    SCOPED_TRACE(args[0]);
    const test::RunResult r = test::RunGlyx(args, tree.Root());
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err.rfind("glyx: " + mem + ": ", 0), 0u) << r.Err;
  }
}

} // namespace
} // namespace glyx
