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

// Icon group 1 holds three images (16, 48 and 256 pixels) and group 2 holds one. The version
// resource, type 16, language 1033, is added only when Strings is non-empty, so ProgramModule({})
// has none.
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
  // The first pass undoes the string escapes. Escaped s, n and t become a blank, a newline and a
  // tab, and any other escaped character stands for itself. For example, "\\\\" becomes one
  // backslash.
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
  // The second pass splits on blanks outside quotes and turns "%%" into "%". inArgument lets an
  // empty quoted pair "" still give an empty argument.
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // The backslash test comes before the quote test, so an escaped quote inside quotes is kept as
    // a character instead of closing the quotes.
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
  // The last argument has no blank after it, so it is pushed here.
  if (inArgument)
    arguments.push_back(argument);
  return arguments;
}

// Every file and folder below Root.
std::set<std::string> Listing(const fs::path &Root) {
  std::set<std::string> entries;
  // Paths are stored relative to Root in a set, so two listings compare without regard to order.
  for (const auto &entry : fs::recursive_directory_iterator(Root))
    entries.insert(fs::relative(entry.path(), Root).string());
  return entries;
}

bool HaveValidator() {
  // command -v exits with 0 only when the program is found on the path.
  return std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0;
}

class DesktopEntryCommand : public testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(tree.Path(ProgramFolder));
    // The upper-case ".EXE" checks that the id "my-tool" and the StartupWMClass "my tool.exe" are
    // taken in lower case.
    program = test::WriteFile(tree.Path(ProgramFolder) / "My Tool.EXE",
                              ProgramModule({std::string("FileDescription=") + Description,
                                             "ProductName=Tool Suite", "CompanyName=Maker Ltd"}));
  }
  RunResult Run(std::vector<std::string> Args) {
    // Every run is pointed at folders inside the tree, so no test writes to the user's own
    // applications or icon folders.
    Args.insert(Args.end(), {"--applications-dir", apps.string(), "--theme-dir", theme.string()});
    return test::RunGlyx(Args, tree.Root());
  }
  test::TempTree tree;
  fs::path program;
  fs::path apps = tree.Path("share/applications");
  // tree is declared first, so it exists when apps and theme are initialized from it.
  fs::path theme = tree.Path("share/icons/hicolor");
};

TEST_F(DesktopEntryCommand, WritesAValidEntryWhoseExecGivesTheProgramBack) {
  const RunResult r = Run({"desktop-entry", program.string()});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const fs::path entryFile = apps / "my-tool.desktop";
  // There is one PNG for each image size of icon 0 (16, 48 and 256), and the entry's path is
  // printed last.
  EXPECT_EQ(r.Out, (theme / "16x16/apps/my-tool.png").string() + "\n" +
                       (theme / "48x48/apps/my-tool.png").string() + "\n" +
                       (theme / "256x256/apps/my-tool.png").string() + "\n" + entryFile.string() +
                       "\n");
  const std::string entry = test::ReadText(entryFile);
  // The file holds the string value as written, with its backslash doubled.
  EXPECT_EQ(Value(entry, "Name"), R"(Tool "Quoted" 100% \\ done)");
  // Comment is built from ProductName with CompanyName in parentheses.
  EXPECT_EQ(Value(entry, "Comment"), "Tool Suite (Maker Ltd)");
  EXPECT_EQ(Value(entry, "Icon"), "my-tool");
  EXPECT_EQ(Value(entry, "StartupWMClass"), "my tool.exe");
  // Even with quotes, blanks, a percent sign and a backslash in the path, Exec parses back to
  // exactly wine and the program.
  EXPECT_EQ(ExecArguments(Value(entry, "Exec")),
            (std::vector<std::string>{"wine", program.string()}));
  EXPECT_EQ(Value(entry, "Path"), (tree.Root() / R"(Program Files/My "App" 50% \\x)").string())
      << "a string value: its backslash doubled";
  // The validator runs only after all the other checks, so they still run when it is missing.
  if (!HaveValidator())
    GTEST_SKIP() << "desktop-file-validate is not installed";
  const RunResult valid =
      test::RunProgram("desktop-file-validate", {entryFile.string()}, tree.Root());
  EXPECT_EQ(valid.Status, 0) << valid.Out << valid.Err;
  EXPECT_EQ(valid.Out.find("error"), std::string::npos) << valid.Out;
}

TEST_F(DesktopEntryCommand, EveryOptionAndTheDryRun) {
  const fs::path prefix = tree.AddFolder("pfx");
  // --index 1 picks the second icon group. The title's outer blanks are trimmed and its tab
  // becomes a blank. The runner is split into words, and --dry-run prints the entry without
  // writing it.
  const RunResult r = Run({"desktop-entry", program.string(), "--index", "1", "--name", "tool.2",
                           "--title", "  Second\ttool ", "--prefix", prefix.string(), "--runner",
                           "flatpak run wine", "--dry-run"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_FALSE(fs::exists(apps));
  EXPECT_FALSE(fs::exists(theme));
  EXPECT_EQ(Value(r.Out, "Name"), "Second tool");
  EXPECT_EQ(Value(r.Out, "Icon"), "tool.2");
  // Icon group 1 has a single 32-pixel image, so only size 32 is listed.
  EXPECT_EQ(Value(r.Out, "X-Glyphary-Icon-Sizes"), "32;") << "icon 1 holds one 32-pixel image";
  EXPECT_EQ(ExecArguments(Value(r.Out, "Exec")),
            (std::vector<std::string>{"env", "WINEPREFIX=" + prefix.string(), "flatpak", "run",
                                      "wine", program.string()}));

  ASSERT_EQ(Run({"desktop-entry", program.string(), "--index", "1", "--name", "tool.2", "--title",
                 "  Second\ttool ", "--prefix", prefix.string(), "--runner", "flatpak run wine"})
                .Status,
            0);
  // The same run without --dry-run writes a file equal to the printed entry.
  EXPECT_EQ(test::ReadText(apps / "tool.2.desktop"), r.Out) << "the dry run shows what is written";
}

TEST_F(DesktopEntryCommand, NamesWithoutAVersionResourceAndPrefixesFoundFromThePath) {
  // This is a folder shaped like a prefix: system.reg at its top and the program under drive_c.
  const fs::path prefix = tree.AddFolder("home/.wine");
  tree.AddFile("home/.wine/system.reg", "WINE REGISTRY Version 2\n");
  fs::create_directories(prefix / "drive_c/Games");
  const fs::path plain = test::WriteFile(prefix / "drive_c/Games/Game.exe", ProgramModule({}));
  const RunResult r = Run({"desktop-entry", plain.string(), "--dry-run"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // With no version resource, Name falls back to the file's stem and no Comment line is written.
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
  // The snapshot includes the other entry and its icon, so any loss of them would show up.
  const std::set<std::string> before = Listing(tree.Path("share"));
  ASSERT_EQ(Run({"desktop-entry", program.string()}).Status, 0);
  // An icon of our name at a size we did not install stays.
  tree.AddFile("share/icons/hicolor/64x64/apps/my-tool.png", "theirs");

  const RunResult r = Run({"desktop-entry", program.string(), "--remove"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Remove deletes the three icons and then the entry, in install order, but not the 64x64 icon it
  // never wrote.
  EXPECT_EQ(r.Out, "removed " + (theme / "16x16/apps/my-tool.png").string() + "\nremoved " +
                       (theme / "48x48/apps/my-tool.png").string() + "\nremoved " +
                       (theme / "256x256/apps/my-tool.png").string() + "\nremoved " +
                       (apps / "my-tool.desktop").string() + "\n");
  fs::remove_all(tree.Path("share/icons/hicolor/64x64"));
  // The equality shows that the 48x48 and 256x256 folders were removed with our icons, while
  // 16x16, which still holds other.png, stays.
  EXPECT_EQ(Listing(tree.Path("share")), before);

  // With no program given, remove goes by --name alone, and after the removal nothing of that name
  // is found.
  const RunResult again = Run({"desktop-entry", "--name", "my-tool", "--remove"});
  EXPECT_EQ(again.Status, 1);
  EXPECT_NE(again.Err.find("No desktop entry named my-tool is here"), std::string::npos)
      << again.Err;
}

TEST_F(DesktopEntryCommand, AnotherProgramOfTheSameNameNeedsAnotherId) {
  fs::create_directories(tree.Path("other"));
  // A program with the same file name in another folder maps to the same id, my-tool.
  const fs::path other = test::WriteFile(tree.Path("other/My Tool.exe"), ProgramModule({}));
  ASSERT_EQ(Run({"desktop-entry", program.string()}).Status, 0);
  RunResult r = Run({"desktop-entry", other.string()});
  EXPECT_EQ(r.Status, 1);
  std::string shown = program.string(); // as errors show it: backslashes doubled
  // Stepping by 2 skips both the inserted backslash and the original, so for a\b the result is
  // a\\b. ProgramFolder contains a backslash, so this matters here.
  for (std::size_t at = 0; (at = shown.find('\\', at)) != std::string::npos; at += 2)
    shown.insert(at, 1, '\\');
  EXPECT_NE(r.Err.find("starts another program (" + shown + ")"), std::string::npos) << r.Err;
  // A distinct --name gives the second program its own id alongside the first.
  ASSERT_EQ(Run({"desktop-entry", other.string(), "--name", "other-tool"}).Status, 0);
  // Reinstalling the same program replaces its entry.
  ASSERT_EQ(Run({"desktop-entry", program.string(), "--title", "Renamed"}).Status, 0);
  EXPECT_EQ(Value(test::ReadText(apps / "my-tool.desktop"), "Name"), "Renamed");

  // --remove with the program finds its entry whatever its id.
  r = Run({"desktop-entry", other.string(), "--remove"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The other program's entry goes and my-tool.desktop stays, so the match is by program and not
  // by file name.
  EXPECT_NE(r.Out.find("removed " + (apps / "other-tool.desktop").string()), std::string::npos);
  EXPECT_TRUE(fs::exists(apps / "my-tool.desktop"));
  r = Run({"desktop-entry", other.string(), "--remove"});
  // Once removed, the same program has no entry left to remove.
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("No desktop entry that Glyphary wrote starts this program"),
            std::string::npos)
      << r.Err;
}

bool HaveGLibPython() {
  return std::system("/usr/bin/python3 -c 'from gi.repository import GLib' >/dev/null 2>&1") == 0;
}

// Runs an entry's Exec as GLib reads it (the key file's escapes, the percent signs, then the
// quoting) and returns its status.
int LaunchThroughGLib(const fs::path &Entry, const fs::path &Folder) {
  // The script reads Exec with GLib's key file, which undoes the string escapes. It then turns
  // "%%" into "%", splits with GLib's shell rules, runs the result and exits with its status.
  const char *script = "import sys, subprocess\n"
                       "from gi.repository import GLib\n"
                       "kf = GLib.KeyFile()\n"
                       "kf.load_from_file(sys.argv[1], GLib.KeyFileFlags.NONE)\n"
                       "line = kf.get_string('Desktop Entry', 'Exec').replace('%%', '%')\n"
                       "sys.exit(subprocess.run(GLib.shell_parse_argv(line)[1]).returncode)\n";
  return test::RunProgram("/usr/bin/python3", {"-c", script, Entry.string()}, Folder).Status;
}

// The runner is always what runs, with the prefix set, whatever its path holds ("=" makes env
// take a word for a variable); "~" in the prefix is the home folder.
TEST_F(DesktopEntryCommand, TheRunnerAlwaysRunsTheProgramInThePrefix) {
  // The runner's path contains "=" and a blank. The script writes its WINEPREFIX and its arguments
  // into a file called ran beside itself.
  const fs::path runner = tree.AddFile(
      "opt/r=1 x/wine", "#!/bin/sh\n"
                        "printf '%s|%s' \"$WINEPREFIX\" \"$*\" >\"$(dirname \"$0\")/ran\"\n");
  // owner_all makes the script executable.
  fs::permissions(runner, fs::perms::owner_all);
  const fs::path home = tree.AddFolder("home");
  // HOME is pointed at the tree so that "~" resolves there. It is restored afterwards, as an empty
  // value if it was unset.
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", home.c_str(), 1);
  const RunResult r =
      Run({"desktop-entry", program.string(), "--runner", runner.string(), "--prefix", "~/.wine"});
  ::setenv("HOME", oldHome.c_str(), 1);
  ASSERT_EQ(r.Status, 0) << r.Err;
  const std::string entry = test::ReadText(apps / "my-tool.desktop");
  EXPECT_EQ(
      ExecArguments(Value(entry, "Exec")),
      (std::vector<std::string>{"env", "WINEPREFIX=" + (home / ".wine").string(), "/bin/sh", "-c",
                                R"(exec "$0" "$@")", runner.string(), program.string()}));
  if (!HaveGLibPython())
    GTEST_SKIP() << "python3-gi is not installed";
  ASSERT_EQ(LaunchThroughGLib(apps / "my-tool.desktop", tree.Root()), 0);
  // The file ran shows that the runner really started with the expanded prefix and the program as
  // its only argument.
  EXPECT_EQ(test::ReadText(runner.parent_path() / "ran"),
            (home / ".wine").string() + "|" + program.string());
}

// What a desktop entry cannot hold as UTF-8: text is mended, a path is refused, and nothing that
// is not a program gets an entry.
TEST_F(DesktopEntryCommand, EntriesHoldOnlyUtf8AndStartOnlyPrograms) {
  const fs::path surrogate = test::WriteFile(
      tree.Path("tool.exe"), ProgramModule({"FileDescription=Half \xED\xA0\x80 pair\xC2\x9B[2J"}));
  RunResult r = Run({"desktop-entry", surrogate.string(), "--dry-run"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Value(r.Out, "Name"), "Half \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD pair [2J")
      << "each byte of the surrogate becomes U+FFFD, the C1 control a blank";
  // A byte that is not UTF-8 in --title is replaced by one U+FFFD.
  r = Run({"desktop-entry", surrogate.string(), "--title", "Bad \xFF byte", "--dry-run"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(Value(r.Out, "Name"), "Bad \xEF\xBF\xBD byte");

  fs::create_directories(tree.Path("bad\xED\xA0\x80"));
  const fs::path badPath = test::WriteFile(tree.Path("bad\xED\xA0\x80/t.exe"), ProgramModule({}));
  const fs::path icon = tree.Path("t.ico");
  fs::copy_file(program, icon);
  // Both copies have the same bytes as the .EXE yet are refused, so the file's name decides
  // whether it counts as a program.
  fs::copy_file(program, tree.Path("lib.icl"));
  const std::pair<fs::path, std::string> refused[] = {
      {badPath, "The path is not UTF-8 text"},
      {tree.Path("lib.icl"), "Not a Windows program"},
      {icon, "Not a Windows program"},
  };
  for (const auto &[file, error] : refused) {
    r = Run({"desktop-entry", file.string()});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(error), std::string::npos) << r.Err;
  }
  // No refused file created even the applications folder.
  EXPECT_FALSE(fs::exists(apps));
}

TEST_F(DesktopEntryCommand, RefusesWhatItCannotOrMayNotDo) {
  const std::string foreign = "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n";
  tree.AddFile("share/applications/my-tool.desktop", foreign);
  // This is a module with no icon resources.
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
    // Cases are told apart by their last argument.
    SCOPED_TRACE(c.Args.back());
    const RunResult r = Run(c.Args);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(c.Error), std::string::npos) << r.Err;
  }
  // The foreign entry at our id is left exactly as it was after every refusal.
  EXPECT_EQ(test::ReadText(apps / "my-tool.desktop"), foreign);
  EXPECT_TRUE(fs::is_empty(theme)) << "no icon, record or lock is left";
  // A name that climbs out with ".." is a usage error, status 2, and not a failure of the command.
  EXPECT_EQ(Run({"desktop-entry", program.string(), "--name", "../x"}).Status, 2);
}

} // namespace
} // namespace glyx
