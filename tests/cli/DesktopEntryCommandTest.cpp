// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx desktop-entry, run as the built program on a module built here whose version resource and
// path hold what a desktop entry must quote.
#include "platform/rtl/Streams.h"
#include "support/IconResources.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"
#include "support/VersionResource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::BitmapImage;
using test::RunResult;

// The module's description holds blanks, quotes, a percent sign and a backslash.
constexpr const char *Description = R"(Tool "Quoted" 100% \ done)";

// The program path's folder holds blanks, quotes, a percent sign and a backslash too.
constexpr const char *ProgramFolder = R"(Program Files/My "App" 50% \x)";

std::vector<std::uint8_t> ProgramModule(const std::vector<std::string> &Strings) {
  std::vector<test::PeResource> more;
  if (!Strings.empty())
    more.push_back({u"16", u"1", 1033, test::VersionResource("2.5.0.7", Strings)});
  return test::IconModule(
      {{u"1", {BitmapImage(16, 16, 32, 1), BitmapImage(48, 48, 8, 2), test::PngImage(256, 256)}},
       {u"2", {BitmapImage(32, 32, 32, 3)}}},
      {}, more);
}

// The values of an entry's "[Desktop Entry]" lines, escapes undone (no test entry needs more).
std::string Value(const std::string &Entry, const std::string &Key) {
  const auto at = Entry.find("\n" + Key + "=");
  if (at == std::string::npos)
    return "<none>";
  const auto begin = at + Key.size() + 2;
  return Entry.substr(begin, Entry.find('\n', begin) - begin);
}

// An Exec value taken apart by the desktop entry rules: the string escapes, then quoted and bare
// arguments, then the doubled percent signs.
std::vector<std::string> ExecArguments(const std::string &Exec) {
  std::string line;
  for (std::size_t i = 0; i < Exec.size(); ++i) {
    if (Exec[i] == '\\' && i + 1 < Exec.size()) {
      const char next = Exec[++i];
      line += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next;
      continue;
    }
    line += Exec[i];
  }
  std::vector<std::string> arguments;
  std::string argument;
  bool inArgument = false, quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '\\' && i + 1 < line.size()) {
      argument += line[++i];
    } else if (c == '"') {
      quoted = !quoted;
      inArgument = true;
    } else if (c == ' ' && !quoted) {
      if (inArgument)
        arguments.push_back(argument);
      argument.clear();
      inArgument = false;
    } else if (c == '%' && i + 1 < line.size() && line[i + 1] == '%') {
      argument += '%';
      ++i;
      inArgument = true;
    } else {
      argument += c;
      inArgument = true;
    }
  }
  if (inArgument)
    arguments.push_back(argument);
  return arguments;
}

// Every file and folder below Root.
std::set<std::string> Listing(const fs::path &Root) {
  std::set<std::string> entries;
  for (const auto &entry : fs::recursive_directory_iterator(Root))
    entries.insert(fs::relative(entry.path(), Root).string());
  return entries;
}

bool HaveValidator() {
  return std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0;
}

class DesktopEntryCommand : public testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(tree.Path(ProgramFolder));
    program = test::WriteFile(tree.Path(ProgramFolder) / "My Tool.EXE",
                              ProgramModule({std::string("FileDescription=") + Description,
                                             "ProductName=Tool Suite", "CompanyName=Maker Ltd"}));
  }
  RunResult Run(std::vector<std::string> Args) {
    Args.insert(Args.end(), {"--applications-dir", apps.string(), "--theme-dir", theme.string()});
    return test::RunGlyx(Args, tree.Root());
  }
  test::TempTree tree;
  fs::path program;
  fs::path apps = tree.Path("share/applications");
  fs::path theme = tree.Path("share/icons/hicolor");
};

TEST_F(DesktopEntryCommand, WritesAValidEntryWhoseExecGivesTheProgramBack) {
  const RunResult r = Run({"desktop-entry", program.string()});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const fs::path entryFile = apps / "my-tool.desktop";
  EXPECT_EQ(r.Out, (theme / "16x16/apps/my-tool.png").string() + "\n" +
                       (theme / "48x48/apps/my-tool.png").string() + "\n" +
                       (theme / "256x256/apps/my-tool.png").string() + "\n" + entryFile.string() +
                       "\n");
  const std::string entry = test::ReadText(entryFile);
  EXPECT_EQ(Value(entry, "Name"), R"(Tool "Quoted" 100% \\ done)");
  EXPECT_EQ(Value(entry, "Comment"), "Tool Suite (Maker Ltd)");
  EXPECT_EQ(Value(entry, "Icon"), "my-tool");
  EXPECT_EQ(Value(entry, "StartupWMClass"), "my tool.exe");
  EXPECT_EQ(ExecArguments(Value(entry, "Exec")),
            (std::vector<std::string>{"wine", program.string()}));
  EXPECT_EQ(Value(entry, "Path"), (tree.Root() / R"(Program Files/My "App" 50% \\x)").string())
      << "a string value: its backslash doubled";
  if (!HaveValidator())
    GTEST_SKIP() << "desktop-file-validate is not installed";
  const RunResult valid =
      test::RunProgram("desktop-file-validate", {entryFile.string()}, tree.Root());
  EXPECT_EQ(valid.Status, 0) << valid.Out << valid.Err;
  EXPECT_EQ(valid.Out.find("error"), std::string::npos) << valid.Out;
}

TEST_F(DesktopEntryCommand, EveryOptionAndTheDryRun) {
  const fs::path prefix = tree.AddFolder("pfx");
  const RunResult r = Run({"desktop-entry", program.string(), "--index", "1", "--name", "tool.2",
                           "--title", "  Second\ttool ", "--prefix", prefix.string(), "--runner",
                           "flatpak run wine", "--dry-run"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_FALSE(fs::exists(apps));
  EXPECT_FALSE(fs::exists(theme));
  EXPECT_EQ(Value(r.Out, "Name"), "Second tool");
  EXPECT_EQ(Value(r.Out, "Icon"), "tool.2");
  EXPECT_EQ(Value(r.Out, "X-Glyphary-Icon-Sizes"), "32;") << "icon 1 holds one 32-pixel image";
  EXPECT_EQ(ExecArguments(Value(r.Out, "Exec")),
            (std::vector<std::string>{"env", "WINEPREFIX=" + prefix.string(), "flatpak", "run",
                                      "wine", program.string()}));

  ASSERT_EQ(Run({"desktop-entry", program.string(), "--index", "1", "--name", "tool.2", "--title",
                 "  Second\ttool ", "--prefix", prefix.string(), "--runner", "flatpak run wine"})
                .Status,
            0);
  EXPECT_EQ(test::ReadText(apps / "tool.2.desktop"), r.Out) << "the dry run shows what is written";
}

TEST_F(DesktopEntryCommand, NamesWithoutAVersionResourceAndPrefixesFoundFromThePath) {
  const fs::path prefix = tree.AddFolder("home/.wine");
  tree.AddFile("home/.wine/system.reg", "WINE REGISTRY Version 2\n");
  fs::create_directories(prefix / "drive_c/Games");
  const fs::path plain = test::WriteFile(prefix / "drive_c/Games/Game.exe", ProgramModule({}));
  const RunResult r = Run({"desktop-entry", plain.string(), "--dry-run"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Value(r.Out, "Name"), "Game");
  EXPECT_EQ(Value(r.Out, "Comment"), "<none>");
  EXPECT_EQ(
      ExecArguments(Value(r.Out, "Exec")),
      (std::vector<std::string>{"env", "WINEPREFIX=" + prefix.string(), "wine", plain.string()}));
}

TEST_F(DesktopEntryCommand, RemoveTakesAwayOnlyWhatItInstalled) {
  // Someone else's entry and icon beside ours, and a size folder that holds only ours.
  tree.AddFile("share/applications/other.desktop", "[Desktop Entry]\nType=Application\n");
  tree.AddFile("share/icons/hicolor/16x16/apps/other.png", "png");
  const std::set<std::string> before = Listing(tree.Path("share"));
  ASSERT_EQ(Run({"desktop-entry", program.string()}).Status, 0);
  // An icon of our name at a size we did not install stays.
  tree.AddFile("share/icons/hicolor/64x64/apps/my-tool.png", "theirs");

  const RunResult r = Run({"desktop-entry", program.string(), "--remove"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "removed " + (theme / "16x16/apps/my-tool.png").string() + "\nremoved " +
                       (theme / "48x48/apps/my-tool.png").string() + "\nremoved " +
                       (theme / "256x256/apps/my-tool.png").string() + "\nremoved " +
                       (apps / "my-tool.desktop").string() + "\n");
  fs::remove_all(tree.Path("share/icons/hicolor/64x64"));
  EXPECT_EQ(Listing(tree.Path("share")), before);

  const RunResult again = Run({"desktop-entry", "--name", "my-tool", "--remove"});
  EXPECT_EQ(again.Status, 1);
  EXPECT_NE(again.Err.find("No desktop entry named my-tool is here"), std::string::npos)
      << again.Err;
}

TEST_F(DesktopEntryCommand, AnotherProgramOfTheSameNameNeedsAnotherId) {
  fs::create_directories(tree.Path("other"));
  const fs::path other = test::WriteFile(tree.Path("other/My Tool.exe"), ProgramModule({}));
  ASSERT_EQ(Run({"desktop-entry", program.string()}).Status, 0);
  RunResult r = Run({"desktop-entry", other.string()});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("starts another program (" + program.string() + ")"), std::string::npos)
      << r.Err;
  ASSERT_EQ(Run({"desktop-entry", other.string(), "--name", "other-tool"}).Status, 0);
  // Reinstalling the same program replaces its entry.
  ASSERT_EQ(Run({"desktop-entry", program.string(), "--title", "Renamed"}).Status, 0);
  EXPECT_EQ(Value(test::ReadText(apps / "my-tool.desktop"), "Name"), "Renamed");

  // --remove with the program finds its entry whatever its id.
  r = Run({"desktop-entry", other.string(), "--remove"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("removed " + (apps / "other-tool.desktop").string()), std::string::npos);
  EXPECT_TRUE(fs::exists(apps / "my-tool.desktop"));
  r = Run({"desktop-entry", other.string(), "--remove"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("No desktop entry that Glyphary wrote starts this program"),
            std::string::npos)
      << r.Err;
}

TEST_F(DesktopEntryCommand, RefusesWhatItCannotOrMayNotDo) {
  const std::string foreign = "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n";
  tree.AddFile("share/applications/my-tool.desktop", foreign);
  const fs::path noIcons = test::WriteFile(tree.Path("plain.exe"), test::BuildPe({}));
  struct Case {
    std::vector<std::string> Args;
    std::string Error;
  } cases[] = {
      {{"desktop-entry", noIcons.string()}, "Invalid module or no icon resources"},
      {{"desktop-entry", program.string()}, "An entry that Glyphary did not write is there"},
      {{"desktop-entry", "--name", "my-tool", "--remove"},
       "This entry was not written by Glyphary"},
      {{"desktop-entry", program.string(), "--index", "5"}, "Invalid icon resource index"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Args.back());
    const RunResult r = Run(c.Args);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(c.Error), std::string::npos) << r.Err;
  }
  EXPECT_EQ(test::ReadText(apps / "my-tool.desktop"), foreign);
  EXPECT_FALSE(fs::exists(theme));
  EXPECT_EQ(Run({"desktop-entry", program.string(), "--name", "../x"}).Status, 2);
}

} // namespace
} // namespace glyx
