// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx cursor-theme: a Windows theme folder installed as a cursor theme that libXcursor, the
// desktop's own reader, loads by every name programs ask for, with the source's hot spots and
// delays; removed again; other themes and hostile sources left alone.
#include "desktop/CursorRoles.h"
#include "desktop/CursorScheme.h"
#include "icons/AnimatedCursorFile.h"
#include "icons/KIcon.h"
#include "support/AniBuilder.h"
#include "support/IcoBuilder.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"
#include "support/XcursorProbe.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::AniBuilder;
using test::Bytes;
using test::IcoBuilder;
using test::RunResult;

// A scheme installer naming 15 files, with the location and person roles left empty.
constexpr const char *Inf = R"([Version]
signature="$CHICAGO$"
[DefaultInstall]
CopyFiles = Scheme.Cur, Scheme.Txt
AddReg = Scheme.Reg
[Scheme.Reg]
HKCU,"Control Panel\Cursors\Schemes","%SCHEME%",,"%10%\%DIR%\Normal.cur,%10%\%DIR%\Help.cur,%10%\%DIR%\Working.ani,%10%\%DIR%\Busy.ani,%10%\%DIR%\Precision.cur,%10%\%DIR%\Text.cur,%10%\%DIR%\Pen.cur,%10%\%DIR%\No.cur,%10%\%DIR%\Vert.cur,%10%\%DIR%\Horz.cur,%10%\%DIR%\Dgn1.cur,%10%\%DIR%\Dgn2.cur,%10%\%DIR%\Move.cur,%10%\%DIR%\Up.cur,%10%\%DIR%\Link.cur,,"
[Scheme.Txt]
[Strings]
DIR = "Cursors\Test Theme"
SCHEME = "Test Theme"
)";

// These are the 13 still cursors; together with Working.ani and Busy.ani they make up the 15 files
// that the INF names.
constexpr const char *StillFiles[] = {
    "Normal.cur", "Help.cur", "Precision.cur", "Text.cur", "Pen.cur", "No.cur",  "Vert.cur",
    "Horz.cur",   "Dgn1.cur", "Dgn2.cur",      "Move.cur", "Up.cur",  "Link.cur"};

Bytes StillCursor(unsigned Seed) {
  // Every still cursor is 32x32 at 32 bpp with hot spot (5, 9); the install test scales that point
  // to each output size.
  return IcoBuilder().Cursor().AddBitmap(32, 32, 32, Seed).HotSpot(5, 9).Build();
}

class CursorThemeCommand : public testing::Test {
protected:
  void SetUp() override {
    unsigned seed = 1;
    // The seeds run from 1 to 13, and the animations use 40 to 42 and 50 to 51, so no two files
    // are built from the same seed.
    for (const char *file : StillFiles)
      test::WriteFile(FTheme / file, StillCursor(seed++));
    AniBuilder working;
    working.Frames = {StillCursor(40), StillCursor(41), StillCursor(42)};
    // In sixtieths of a second these rates are 100, 200 and 50 ms, the delays the install test
    // reads back through libXcursor.
    working.Rates = {6, 12, 3};
    test::WriteFile(FTheme / "Working.ani", working.Build());
    AniBuilder busy;
    busy.Frames = {StillCursor(50), StillCursor(51)};
    test::WriteFile(FTheme / "Busy.ani", busy.Build());
    FTree.AddFile("theme/install.inf", Inf);
  }

  RunResult Run(const std::vector<std::string> &Args) {
    // Running through env sets XDG_DATA_HOME to the tree's data folder, so an install lands in
    // data/icons and not in the user's own data folder.
    std::vector<std::string> args = {"XDG_DATA_HOME=" + FData.string(),
                                     test::GlyxProgram().string()};
    args.insert(args.end(), Args.begin(), Args.end());
    return test::RunProgram("/usr/bin/env", args, FTree.Root(), test::StartIn::WorkDir);
  }

  test::TempTree FTree;
  const fs::path FTheme = FTree.AddFolder("theme");
  const fs::path FData = FTree.AddFolder("data");
  // FIcons is only a path; it is never created here, so a dry run can be checked by its absence.
  const fs::path FIcons = FData / "icons";
};

TEST_F(CursorThemeCommand, InstalledThemeLoadsForEveryNameWithHotSpotsAndDelays) {
  if (test::XcursorProbeProgram().empty())
    GTEST_SKIP() << "libXcursor is not installed";
  // Other stands for a theme this tool did not write; it has to survive both the install and the
  // remove.
  fs::create_directories(FIcons / "Other");
  const RunResult r = Run({"cursor-theme", (FTheme / "install.inf").string(), "--install"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("gsettings set org.gnome.desktop.interface cursor-theme 'Test Theme'"),
            std::string::npos);
  // The INF leaves the location role empty, so the install reports it as missing.
  EXPECT_NE(r.Out.find("Location Select: missing"), std::string::npos) << r.Out;

  for (int role = 0; role < CursorRoleCount; ++role) {
    // Only the first 15 roles have a file in the INF; every role from 15 up is left empty.
    const bool present = role < 15;
    for (const std::string_view name : CursorRoles()[std::size_t(role)].CursorNames)
      for (const int size : {24, 48}) {
        SCOPED_TRACE(std::string(name) + " at " + std::to_string(size));
        const auto images =
            test::ProbeXcursorTheme(FIcons, "Test Theme", std::string(name), size, FTree.Root());
        if (!present) {
          // Left to the inherited theme: whatever it has, nothing of ours.
          EXPECT_FALSE(fs::exists(
              fs::symlink_status(FIcons / "Test Theme" / "cursors" / std::string(name))));
          continue;
        }
        ASSERT_FALSE(images.empty());
        EXPECT_EQ(images[0].Width, unsigned(size));
        // Hot spot (5, 9) of 32 pixels, the centre of its pixel scaled.
        EXPECT_EQ(images[0].XHot, unsigned((5 * 2 + 1) * size / 64));
        EXPECT_EQ(images[0].YHot, unsigned((9 * 2 + 1) * size / 64));
        // Role 2 is the third file in the INF, Working.ani, with its three frames; role 3 is
        // Busy.ani.
        if (role == 2) {
          ASSERT_EQ(images.size(), 3u);
          EXPECT_EQ(images[0].Delay, 100u);
          EXPECT_EQ(images[1].Delay, 200u);
          EXPECT_EQ(images[2].Delay, 50u);
        }
        if (role == 3) {
          EXPECT_EQ(images.size(), 2u);
        }
      }
  }

  const RunResult removed = Run({"cursor-theme", "--remove", "Test Theme"});
  ASSERT_EQ(removed.Status, 0) << removed.Err;
  EXPECT_FALSE(fs::exists(FIcons / "Test Theme"));
  EXPECT_TRUE(fs::is_directory(FIcons / "Other"));
  // Only Other remains, so the remove deleted nothing beyond its own theme.
  EXPECT_EQ(std::distance(fs::directory_iterator(FIcons), fs::directory_iterator()), 1);
}

TEST_F(CursorThemeCommand, DryRunSaysWhatItWouldWriteAndWritesNothing) {
  // Without --install or -o the command only describes what it would do, so FIcons must stay
  // absent.
  const RunResult r = Run({"cursor-theme", FTheme.string()});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("Would write Test Theme"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("cursors/progress  Working in Background from Working.ani"),
            std::string::npos)
      << r.Out;
  EXPECT_FALSE(fs::exists(FIcons));
}

TEST_F(CursorThemeCommand, ThemesNotWrittenHereAreNeverReplacedOrRemoved) {
  // This index.theme holds no mark of this tool, so both the install and the remove have to refuse
  // and leave the file byte for byte.
  const fs::path foreign = FTree.AddFile("data/icons/Test Theme/index.theme", "[Icon Theme]\n");
  const RunResult install = Run({"cursor-theme", FTheme.string(), "--install"});
  EXPECT_EQ(install.Status, 1);
  EXPECT_NE(install.Err.find("not written by Glyphary"), std::string::npos) << install.Err;
  EXPECT_EQ(test::ReadText(foreign), "[Icon Theme]\n");
  EXPECT_EQ(Run({"cursor-theme", "--remove", "Test Theme"}).Status, 1);
  EXPECT_TRUE(fs::exists(foreign));

  // A link in the theme's place is refused, whatever it leads to.
  fs::remove_all(FIcons / "Test Theme");
  // Install is refused when a symbolic link stands in the theme's place, and the link's target
  // stays empty.
  FTree.AddSymlink("data/icons/Test Theme", FTree.AddFolder("elsewhere"));
  EXPECT_EQ(Run({"cursor-theme", FTheme.string(), "--install"}).Status, 1);
  EXPECT_TRUE(fs::is_empty(FTree.Path("elsewhere")));

  // A theme written here is replaced whole; no temporary folder stays.
  fs::remove(FIcons / "Test Theme");
  ASSERT_EQ(Run({"cursor-theme", FTheme.string(), "--install", "--sizes", "32"}).Status, 0);
  // The second install replaces the first; a count of one entry in FIcons shows that no temporary
  // folder was left beside the theme.
  ASSERT_EQ(Run({"cursor-theme", FTheme.string(), "--install", "--name", "Test Theme"}).Status, 0);
  EXPECT_EQ(std::distance(fs::directory_iterator(FIcons), fs::directory_iterator()), 1);
}

// A role file that is no cursor is left out and said; an animation of hundreds of steps at five
// sizes is written step by step; --map places a file the names do not.
TEST_F(CursorThemeCommand, HostileRoleFiles) {
  // Help.cur now holds text bytes, so the help role has no readable cursor.
  test::WriteFile(FTheme / "Help.cur", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'c', 'u', 'r'});
  AniBuilder many;
  // These are 300 frames built from seeds that cycle through 0 to 6.
  for (unsigned i = 0; i < 300; ++i)
    many.Frames.push_back(StillCursor(i % 7));
  test::WriteFile(FTheme / "Busy.ani", many.Build());
  test::WriteFile(FTheme / "Where.cur", StillCursor(9));
  const RunResult r =
      Run({"cursor-theme", FTheme.string(), "-o", FIcons.string(), "--map", "location=Where.cur"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_NE(r.Out.find("Help Select: Help.cur is left out"), std::string::npos) << r.Out;
  EXPECT_FALSE(fs::exists(FIcons / "Test Theme" / "cursors" / "help"));
  // symlink_status makes even a dangling link count, so neither help name may exist in any form.
  EXPECT_FALSE(
      fs::exists(fs::symlink_status(FIcons / "Test Theme" / "cursors" / "question_arrow")));
  EXPECT_TRUE(fs::is_regular_file(FIcons / "Test Theme" / "cursors" / "pin"));
  if (!test::XcursorProbeProgram().empty()) {
    // The animation read back at size 96 keeps all 300 images.
    EXPECT_EQ(test::ProbeXcursorTheme(FIcons, "Test Theme", "watch", 96, FTree.Root()).size(),
              300u);
  }
}

// An Xcursor theme back to Windows: cursors that Glyphary and Pillow read with the source's hot
// spots and rates, and an INF naming all 17 roles.
TEST_F(CursorThemeCommand, ToWindowsGivesCursorsAndAnInfOfEveryRole) {
  // Writing with -o and no sizes gives the progress file three frames with five images each, as
  // the ico listing shows.
  ASSERT_EQ(Run({"cursor-theme", FTheme.string(), "-o", FIcons.string()}).Status, 0);
  const RunResult ico = Run({"ico", (FIcons / "Test Theme" / "cursors" / "progress").string()});
  EXPECT_NE(ico.Out.find("progress: Xcursor file, 3 frames, 3 steps\nframe 0: cursor, 5 images"),
            std::string::npos)
      << ico.Out;
  const fs::path out = FTree.Path("windows");
  const RunResult r =
      Run({"cursor-theme", "--to-windows", (FIcons / "Test Theme").string(), "-o", out.string()});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const TCursorScheme scheme = ReadSchemeInf(out / "install.inf");
  EXPECT_EQ(scheme.Name, "Test Theme");
  for (const fs::path &file : scheme.Files)
    EXPECT_FALSE(file.empty());
  // Role 0, the normal cursor, is written as normal.cur.
  EXPECT_EQ(scheme.Files[0].filename(), "normal.cur");
  EXPECT_EQ(scheme.Files[15].filename(), "normal.cur"); // the theme has no location cursor

  TKIcon cursor;
  cursor.LoadFromFile(out / "normal.cur");
  ASSERT_EQ(cursor.IconCount(), 1);
  EXPECT_TRUE(cursor.Cursor());
  EXPECT_EQ(cursor.Widths(0), 32);
  // The hot spot comes back as (5, 9) at 32 pixels, the source's own value.
  EXPECT_EQ(cursor.HotSpot(0), (TPoint{5, 9}));
  const TAnimatedCursorFile working(out / "working.ani");
  ASSERT_TRUE(working.Animated());
  ASSERT_EQ(working.Cursor().StepCount(), 3u);
  // The 200 ms delay of step 1 converts back to 12 sixtieths, the rate the source gave it.
  EXPECT_EQ(working.Cursor().RateOfStep(1), 12u);

  // The script exits with 77 when Pillow cannot be imported, and the check below is then skipped.
  const RunResult pillow = test::RunProgram(
      "/usr/bin/python3",
      {"-c",
       "import sys\ntry:\n from PIL import Image\nexcept ImportError:\n sys.exit(77)\n"
       "print(Image.open(sys.argv[1]).size)",
       (out / "text.cur").string()},
      FTree.Root());
  if (pillow.Status != 77) {
    EXPECT_EQ(pillow.Out, "(32, 32)\n") << pillow.Err;
  }
}

TEST_F(CursorThemeCommand, BadOptionsAreRefused) {
  // Status 2 covers these usage errors: no source, an unknown role, too small a size, a name that
  // climbs out with "..", --install together with -o, and a size that is not a number.
  EXPECT_EQ(Run({"cursor-theme"}).Status, 2);
  EXPECT_EQ(Run({"cursor-theme", FTheme.string(), "--map", "nothing=Normal.cur"}).Status, 2);
  EXPECT_EQ(Run({"cursor-theme", FTheme.string(), "--sizes", "4"}).Status, 2);
  EXPECT_EQ(Run({"cursor-theme", FTheme.string(), "--name", "../up", "--install"}).Status, 2);
  EXPECT_EQ(Run({"cursor-theme", FTheme.string(), "--install", "-o", "x"}).Status, 2);
  EXPECT_EQ(
      Run({"cursor-theme", "--to-windows", FTheme.string(), "--size", "big", "-o", "x"}).Status, 2);
}

} // namespace
} // namespace glyx
