// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Cursor schemes: INF installers as themes in the wild write them, folders mapped by their file
// names, and hostile INF files that must neither escape the theme's folder nor run away.
#include "desktop/CursorScheme.h"
#include "desktop/CursorRoles.h"
#include "platform/rtl/Exceptions.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

namespace glyx {
namespace {

namespace fs = std::filesystem;

// The usual installer: the scheme's paths made of strings, files copied to the Windows folder.
constexpr const char *TypicalInf = R"([Version]
signature="$CHICAGO$"

[DefaultInstall]
CopyFiles = Scheme.Cur, Scheme.Txt
AddReg    = Scheme.Reg

[DestinationDirs]
Scheme.Cur = 10,"%CUR_DIR%"
Scheme.Txt = 10,"%CUR_DIR%"

[Scheme.Reg]
HKCU,"Control Panel\Cursors\Schemes","%SCHEME_NAME%",,"%10%\%CUR_DIR%\%pointer%,%10%\%CUR_DIR%\%help%,%10%\%CUR_DIR%\%work%,%10%\%CUR_DIR%\%busy%,%10%\%CUR_DIR%\%cross%,%10%\%CUR_DIR%\%text%,%10%\%CUR_DIR%\%hand%,%10%\%CUR_DIR%\%unavail%,%10%\%CUR_DIR%\%vert%,%10%\%CUR_DIR%\%horz%,%10%\%CUR_DIR%\%dgn1%,%10%\%CUR_DIR%\%dgn2%,%10%\%CUR_DIR%\%move%,%10%\%CUR_DIR%\%alternate%,%10%\%CUR_DIR%\%link%,%10%\%CUR_DIR%\%pin%,%10%\%CUR_DIR%\%person%"

[Scheme.Cur]
normal.cur

[Scheme.Txt]

[Strings]
CUR_DIR       = "Cursors\Night Sky"
SCHEME_NAME   = "Night Sky"
pointer       = "Normal.cur"
help          = "Help.cur"
work          = "Working.ani"
busy          = "Busy.ani"
cross         = "Precision.cur"
text          = "Text.cur"
hand          = "Handwriting.cur"
unavail       = "Unavailable.cur"
vert          = "Vertical.cur"
horz          = "Horizontal.cur"
dgn1          = "Diagonal1.cur"
dgn2          = "Diagonal2.cur"
move          = "Move.cur"
alternate     = "Alternate.cur"
link          = "Link.cur"
pin           = "Pin.cur"
person        = "Person.cur"
)";

// The files every case puts on disk, in the order of the roles in the typical INF's scheme value,
// so AllTypical also serves as the expected role-to-file mapping.
const char *const TypicalFiles[] = {
    "Normal.cur",    "Help.cur",        "Working.ani",     "Busy.ani",      "Precision.cur",
    "Text.cur",      "Handwriting.cur", "Unavailable.cur", "Vertical.cur",  "Horizontal.cur",
    "Diagonal1.cur", "Diagonal2.cur",   "Move.cur",        "Alternate.cur", "Link.cur",
    "Pin.cur",       "Person.cur"};

// Replaces every occurrence and resumes searching after the inserted text, so a To that contains
// From is not replaced again.
std::string Replaced(std::string Text, const std::string &From, const std::string &To) {
  for (std::size_t at = Text.find(From); at != std::string::npos;
       at = Text.find(From, at + To.size()))
    Text.replace(at, From.size(), To);
  return Text;
}

// The roles' files as names relative to the folder ("" for none).
std::vector<std::string> Found(const TCursorScheme &Scheme) {
  std::vector<std::string> names;
  // An empty path stays the empty string; any other path is made relative to the scheme's folder
  // with forward slashes, so <folder>/Night Sky/Normal.cur gives Night Sky/Normal.cur.
  for (const fs::path &file : Scheme.Files)
    names.push_back(file.empty() ? "" : file.lexically_relative(Scheme.Folder).generic_string());
  return names;
}

std::vector<std::string> AllTypical() {
  return std::vector<std::string>(std::begin(TypicalFiles), std::end(TypicalFiles));
}

// True when any note contains Part as a substring, so tests can match the telling part of a longer
// message.
bool HasNote(const TCursorScheme &Scheme, const std::string &Part) {
  for (const std::string &note : Scheme.Notes)
    if (note.find(Part) != std::string::npos)
      return true;
  return false;
}

// Each case writes the seventeen typical files plus its own extras and install.inf, then reads the
// folder. The scheme's name must match, and so must the role-to-file list in role order.
TEST(CursorScheme, RealWorldInfVariations) {
  std::vector<std::string> withoutPin = AllTypical();
  withoutPin[15] = "";
  // Index 0 is the pointer role, which one case expects to find inside the Night Sky subfolder.
  std::vector<std::string> inSubfolder = AllTypical();
  inSubfolder[0] = "Night Sky/Normal.cur";
  const struct {
    const char *Name;
    std::string Inf;
    std::vector<std::string> Files; // on disk besides the typical ones
    std::vector<std::string> Expected;
    // Defaults to the typical scheme's name; only the current-cursors case, which sets single
    // cursors instead of a scheme, expects an empty name.
    std::string SchemeName = "Night Sky";
  } cases[] = {
      {"typical", TypicalInf, {}, AllTypical()},
      {"sections, keys and names in other cases",
       Replaced(Replaced(Replaced(TypicalInf, "[DefaultInstall]", "[defaultINSTALL]"), "AddReg",
                         "ADDREG"),
                "[Strings]", "[STRINGS]"),
       {},
       AllTypical()},
      {"files named in another case than on disk",
       Replaced(Replaced(TypicalInf, "\"Normal.cur\"", "\"NORMAL.CUR\""), "%10%\\%CUR_DIR%\\%help%",
                "%10%\\%CUR_DIR%\\HELP.cur"),
       {},
       AllTypical()},
      {"a string named twice: the first counts",
       Replaced(TypicalInf, "[Strings]\n",
                "[Strings]\npointer = \"Normal.cur\"\npointer = \"Text.cur\"\n"),
       {},
       AllTypical()},
      {"the same section twice",
       std::string(TypicalInf) + "[Strings]\nperson = \"Text.cur\"\n",
       {},
       AllTypical()},
      {"a role left empty and a role's file missing",
       Replaced(Replaced(TypicalInf, ",%10%\\%CUR_DIR%\\%pin%,", ",,"), "Person.cur", "Gone.cur"),
       {},
       [] {
         // The pin role is blanked and Person.cur is renamed to a missing Gone.cur in the INF, yet
         // both roles still resolve, because Pin.cur and Person.cur are on disk under names that
         // fit those roles.
         auto files = AllTypical();
         files[15] = "Pin.cur"; // found by its name instead
         files[16] = "Person.cur";
         return files;
       }()},
      {"%% is a percent sign",
       Replaced(TypicalInf, "\"Normal.cur\"", "\"100%%.cur\""),
       {"100%.cur"},
       [] {
         // In the INF, %% expands to a single %, so the pointer names 100%.cur, which this case
         // adds on disk.
         auto files = AllTypical();
         files[0] = "100%.cur";
         return files;
       }()},
      {"the machine-wide key",
       Replaced(TypicalInf, "HKCU,\"Control Panel\\Cursors\\Schemes\"",
                "HKLM,\"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Control "
                "Panel\\Cursors\\Schemes\""),
       {},
       AllTypical()},
      {"a path found by its tail in a subfolder",
       Replaced(TypicalInf, "%10%\\%CUR_DIR%\\%pointer%", "%10%\\Cursors\\Night Sky\\Normal.cur"),
       {"Night Sky/Normal.cur"},
       inSubfolder},
      {"current cursors instead of a scheme",
       "[DefaultInstall]\nAddReg=Cur\n[Cur]\nHKCU,\"Control Panel\\Cursors\",Arrow,0x00020000,"
       "\"%10%\\Cursors\\Normal.cur\"\nHKCU,\"Control Panel\\Cursors\",Wait,0x00020000,"
       "\"%10%\\Cursors\\Busy.ani\"\n",
       {},
       AllTypical(),
       ""},
  };
  // A fresh temporary tree per case keeps one case's files from affecting the next.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    test::TempTree tree;
    for (const char *file : TypicalFiles)
      tree.AddFile(file, "x");
    for (const std::string &file : c.Files)
      tree.AddFile(file, "x");
    tree.AddFile("install.inf", c.Inf);
    // ReadCursorScheme is given the folder, not the INF, so it must find install.inf by itself.
    const TCursorScheme scheme = ReadCursorScheme(tree.Root());
    EXPECT_EQ(scheme.Name, c.SchemeName);
    EXPECT_EQ(Found(scheme), c.Expected);
  }
}

TEST(CursorScheme, MissingRolesAreSaid) {
  test::TempTree tree;
  tree.AddFile("Normal.cur", "x");
  // Only Normal.cur exists and the pin role is blanked. The pointer still resolves, a role whose
  // file is absent gets a note naming the expanded path with %10% kept, and the empty role is
  // noted as missing.
  const fs::path inf =
      tree.AddFile("x.inf", Replaced(TypicalInf, ",%10%\\%CUR_DIR%\\%pin%,", ",,"));
  // ReadSchemeInf takes the INF's path, unlike ReadCursorScheme, which takes a folder.
  const TCursorScheme scheme = ReadSchemeInf(inf);
  EXPECT_EQ(Found(scheme)[0], "Normal.cur");
  EXPECT_TRUE(HasNote(
      scheme, "Help Select: %10%\\Cursors\\Night Sky\\Help.cur is not in the theme's folder"));
  EXPECT_TRUE(HasNote(scheme, "Location Select: missing"));
}

TEST(CursorScheme, Utf16InfIsRead) {
  test::TempTree tree;
  for (const char *file : TypicalFiles)
    tree.AddFile(file, "x");
  // Builds UTF-16 text from the FF FE byte-order mark, then each ASCII byte followed by a zero
  // byte; the reader must decode it to the same result as the 8-bit INF.
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string(TypicalInf)) {
    utf16 += c;
    utf16 += '\0';
  }
  const TCursorScheme scheme = ReadSchemeInf(tree.AddFile("install.inf", utf16));
  EXPECT_EQ(scheme.Name, "Night Sky");
  EXPECT_EQ(Found(scheme), AllTypical());
}

TEST(CursorScheme, FolderMappedByFileNames) {
  test::TempTree tree;
  // Arrow.cur and arrow_v2.cur compete for one role, readme.txt is not a cursor file, and
  // weird.cur fits no role; the rest each fit one role, matched regardless of case and with spaces
  // in names.
  for (const char *file :
       {"Arrow.cur", "arrow_v2.cur", "Help Select.ani",   "appstarting.ani", "busy2.ani",
        "CROSS.cur", "beam.cur",     "pen.cur",           "not-allowed.cur", "vert.cur",
        "EW.cur",    "dgn1.cur",     "Diagonal 2.cur",    "sizeall.cur",     "up.cur",
        "hand.cur",  "pin.cur",      "Person Select.cur", "readme.txt",      "weird.cur"})
    tree.AddFile(file, "x");
  const TCursorScheme scheme = ReadCursorScheme(tree.Root());
  // Arrow.cur is kept for Normal Select, so arrow_v2.cur gets a note instead of a place in the
  // list.
  EXPECT_EQ(Found(scheme), (std::vector<std::string>{
                               "Arrow.cur", "Help Select.ani", "appstarting.ani", "busy2.ani",
                               "CROSS.cur", "beam.cur", "pen.cur", "not-allowed.cur", "vert.cur",
                               "EW.cur", "dgn1.cur", "Diagonal 2.cur", "sizeall.cur", "up.cur",
                               "hand.cur", "pin.cur", "Person Select.cur"}));
  EXPECT_TRUE(HasNote(scheme, "arrow_v2.cur: Normal Select is Arrow.cur"));
  EXPECT_TRUE(HasNote(scheme, "weird.cur: no role by its name"));
  // Files that are not cursors are passed over without any note.
  EXPECT_FALSE(HasNote(scheme, "readme"));
}

// Hostile INF files: never out of the theme's folder, never without end.
TEST(CursorScheme, HostileInfFiles) {
  // secret.cur lies outside the theme folder, and theme/Link.cur is a symbolic link to it.
  test::TempTree tree;
  tree.AddFile("secret.cur", "outside");
  tree.AddFile("theme/Normal.cur", "x");
  tree.AddSymlink("theme/Link.cur", tree.Path("secret.cur"));
  const fs::path folder = tree.Path("theme");
  const auto read = [&](const std::string &Inf) {
    return ReadSchemeInf(tree.AddFile("theme/install.inf", Inf));
  };
  // The start of an INF whose scheme value each check completes; it ends just inside the opening
  // quote of that value.
  const std::string head =
      "[DefaultInstall]\nAddReg=R\n[R]\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"S\",,\"";

  // Roles 0 to 4 try a climb out, an absolute Unix path, the Windows folder with climbs, a climb
  // through a subfolder and an absolute Windows path. Nine empty roles follow, so Link.cur lands
  // at index 14.
  const TCursorScheme escapes =
      read(head + "..\\secret.cur,/etc/passwd,%10%\\..\\..\\secret.cur,sub/../../secret.cur,"
                  "C:\\Windows\\Cursors\\Normal.cur,,,,,,,,,,Link.cur\"\n");
  EXPECT_EQ(Found(escapes)[0], "Normal.cur"); // "secret.cur" is not in the folder: by name
  EXPECT_TRUE(HasNote(escapes, "Normal Select: ..\\secret.cur is not in the theme's folder"));
  EXPECT_EQ(Found(escapes)[1], "");
  EXPECT_EQ(Found(escapes)[2], "");
  EXPECT_EQ(Found(escapes)[3], "");
  EXPECT_EQ(Found(escapes)[4], "Normal.cur"); // its name, inside
  EXPECT_EQ(Found(escapes)[14], "");          // a link out of the folder
  // Every resolved file must sit directly in the theme folder, whatever path the INF gave.
  for (const fs::path &file : escapes.Files)
    if (!file.empty()) {
      EXPECT_EQ(file.parent_path(), folder);
    }

  // a and b each expand to four copies of the other, so each level of expansion would grow
  // fourfold. The reader must stop with a note and return within five seconds.
  const auto started = std::chrono::steady_clock::now();
  const TCursorScheme endless =
      read(head + "%a%\"\n[Strings]\na=\"%b%%b%%b%%b%\"\nb=\"%a%%a%%a%%a%\"\n");
  EXPECT_TRUE(HasNote(endless, "expand without end"));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

  // Fills the INF to just under MaxSchemeInfBytes with self-referencing strings that the scheme
  // never uses, so it still reads; 200 more bytes push it over the limit and reading throws.
  std::string big = head + "Normal.cur\"\n[Strings]\n";
  while (big.size() < MaxSchemeInfBytes - 100)
    big += "junk = \"%junk%%junk%%junk%\"\n";
  EXPECT_EQ(Found(read(big))[0], "Normal.cur");
  EXPECT_THROW(read(big + std::string(200, ';')), Exception);

  // A path with a folder part is reduced to its file name, so dir/Normal.cur finds the Normal.cur
  // in the theme folder.
  const TCursorScheme names = read(head + "dir/Normal.cur\"\n");
  EXPECT_EQ(Found(names)[0], "Normal.cur"); // by its file name, "dir" is no folder here
}

// Every role needs at least one cursor name, no name may appear twice across all roles, and no
// name may contain a slash. After that, each listed common cursor name must be present in the
// table.
TEST(CursorRoles, NamesTableHasEachNameOnceAndEveryCommonName) {
  std::set<std::string_view> names;
  for (const TCursorRole &role : CursorRoles()) {
    EXPECT_FALSE(role.CursorNames.empty()) << role.Key;
    for (const std::string_view name : role.CursorNames) {
      EXPECT_TRUE(names.insert(name).second) << name;
      EXPECT_EQ(name.find('/'), std::string_view::npos);
    }
  }
  for (const char *name : {"default",
                           "pointer",
                           "text",
                           "wait",
                           "progress",
                           "help",
                           "crosshair",
                           "not-allowed",
                           "no-drop",
                           "move",
                           "all-scroll",
                           "grab",
                           "grabbing",
                           "ns-resize",
                           "ew-resize",
                           "nwse-resize",
                           "nesw-resize",
                           "n-resize",
                           "e-resize",
                           "s-resize",
                           "w-resize",
                           "ne-resize",
                           "nw-resize",
                           "se-resize",
                           "sw-resize",
                           "col-resize",
                           "row-resize",
                           "alias",
                           "copy",
                           "context-menu",
                           "cell",
                           "vertical-text",
                           "zoom-in",
                           "zoom-out",
                           "up-arrow",
                           "left_ptr",
                           "xterm",
                           "watch",
                           "left_ptr_watch",
                           "hand2",
                           "hand1",
                           "question_arrow",
                           "fleur",
                           "sb_v_double_arrow",
                           "sb_h_double_arrow",
                           "top_left_corner",
                           "bottom_right_corner",
                           "top_right_corner",
                           "bottom_left_corner",
                           "top_side",
                           "bottom_side",
                           "left_side",
                           "right_side",
                           "pencil",
                           "circle",
                           "X_cursor",
                           "3ecb610c1bf2410f44200f48c40d3599",
                           "9d800788f1b08800ae810202380a0822"})
    EXPECT_TRUE(names.count(name)) << name;
  // Matches a role's names regardless of case and returns the role's index in scheme order, for
  // example 10 for the first diagonal and 14 for the link; an unknown name gives a value that
  // tests false.
  EXPECT_EQ(CursorRoleOfName("Diagonal Resize 1"), 10);
  EXPECT_EQ(CursorRoleOfName("appstarting"), 2);
  EXPECT_EQ(CursorRoleOfName("LINK"), 14);
  EXPECT_FALSE(CursorRoleOfName("nothing"));
}

} // namespace
} // namespace glyx
