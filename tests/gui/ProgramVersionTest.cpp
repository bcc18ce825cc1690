// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Both programs tell their version, and the window's program answers --help and --version
// before it needs a display.
#include "support/RunProgram.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

using namespace test;

TEST(ProgramVersion, BothProgramsTellTheProjectVersionAndNeedNoDisplayForIt) {
  TempTree tree;
  const RunResult glyx = RunGlyx({"--version"}, tree.Root());
  EXPECT_EQ(glyx.Status, 0) << glyx.Err;
  EXPECT_EQ(glyx.Out, "glyx " GLYX_VERSION "\n");

  // No display of any kind: the window could not open.
  const std::vector<std::string> noDisplay = {
      "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", GLYPHARY_EXE};
  std::vector<std::string> version = noDisplay, help = noDisplay;
  version.push_back("--version");
  help.push_back("--help");
  const RunResult window = RunProgram("/usr/bin/env", version, tree.Root());
  EXPECT_EQ(window.Status, 0) << window.Err;
  EXPECT_EQ(window.Out, "glyphary " GLYX_VERSION "\n");
  const RunResult usage = RunProgram("/usr/bin/env", help, tree.Root());
  EXPECT_EQ(usage.Status, 0) << usage.Err;
  EXPECT_NE(usage.Out.find("Usage: glyphary [FILE...]"), std::string::npos) << usage.Out;
}

} // namespace
} // namespace glyx
