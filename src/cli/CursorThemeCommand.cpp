// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx cursor-theme: a Windows cursor theme (its install.inf, or a folder of .cur and .ani
// files) as an Xcursor theme of the desktop; without -o or --install it says what it would
// write. --remove takes away a theme it wrote; --to-windows goes the other way.
#include "cli/CliSupport.h"
#include "cli/Commands.h"
#include "cli/DesktopCommands.h"
#include "desktop/CursorRoles.h"
#include "desktop/CursorScheme.h"
#include "desktop/CursorTheme.h"
#include "desktop/WindowsCursorScheme.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace glyx::cli {

namespace {

namespace fs = std::filesystem;

// One instance is shared by the parser, which fills it, and the callback, which reads it. A
// non-empty Remove or ToWindows picks that mode instead of converting Source. Size stays text
// until CursorSizeOf reads it, and only the --to-windows mode does.
struct CursorThemeOptions {
  fs::path Source;
  std::string Name;
  std::vector<int> Sizes;
  std::vector<std::string> Maps;
  bool Install = false;
  // The -o DIR. A converted theme goes to DIR/NAME, --remove looks in it, and --to-windows
  // requires it as its output folder.
  fs::path Folder;
  std::string Remove;
  fs::path ToWindows;
  std::string Size = "32";
};

// --map ROLE=FILE: FILE as given, else in the theme's folder.
void ApplyMap(TCursorScheme &Scheme, const std::string &Map) {
  // Text without '=' gives no role at all, so it fails with the same message as an unknown role
  // name. For "busy=wait.ani" the split is at 4: role "busy", file "wait.ani".
  const auto equals = Map.find('=');
  const auto role =
      equals == std::string::npos ? std::nullopt : CursorRoleOfName(Map.substr(0, equals));
  if (!role)
    throw CLI::ValidationError("--map", "expected ROLE=FILE with ROLE one of normal, help, "
                                        "working, busy, precision, text, handwriting, unavailable, "
                                        "vertical, horizontal, diagonal1, diagonal2, move, "
                                        "alternate, link, location, person");
  fs::path file = Map.substr(equals + 1);
  std::error_code error;
  // A path that already names a regular file wins. Only otherwise is it tried against the scheme's
  // folder. The error_code overloads keep a bad path from throwing here, so the check below
  // reports it.
  if (!fs::is_regular_file(file, error) && fs::is_regular_file(Scheme.Folder / file, error))
    file = Scheme.Folder / file;
  if (!fs::is_regular_file(file, error))
    throw FileError(file, "No such file");
  // The role's numeric value indexes the scheme's file slots, so a later --map for the same role
  // replaces an earlier one.
  Scheme.Files[std::size_t(*role)] = file;
}

void PrintHowToChoose(const std::string &Name) {
  std::printf("Choose it in your desktop's settings:\n"
              "  GNOME and others: gsettings set org.gnome.desktop.interface cursor-theme '%s'\n"
              "  KDE Plasma: System Settings, Colors & Themes, Cursors\n"
              "  any X program: XCURSOR_THEME='%s'\n",
              Printable(Name).c_str(), Printable(Name).c_str());
}

void PrintNotes(const std::vector<std::string> &Notes) {
  for (const std::string &note : Notes)
    std::printf("  note: %s\n", Printable(note).c_str());
}

void RunRemove(const CursorThemeOptions &Options) {
  // Without -o, the folder is the one --install writes to. ForFile makes a failure to find it read
  // "glyx: cursor-theme: ...".
  const fs::path themes =
      Options.Folder.empty() ? ForFile("cursor-theme", UserIconsDir) : Options.Folder;
  ForPath(themes / Options.Remove, [&] { RemoveCursorTheme(Options.Remove, themes); });
  std::printf("Removed %s\n", Printable((themes / Options.Remove).string()).c_str());
}

// --size: a number of pixels or "all".
int CursorSizeOf(const std::string &Text) {
  // "all" stands for every size and is returned as EveryCursorSize.
  if (Text == "all")
    return EveryCursorSize;
  try {
    // The round trip through to_string rejects text that stoi would partly accept. "32px" and
    // "032" both parse as 32 but do not print back as given. Text stoi cannot read at all, or that
    // overflows, throws and falls through to the same error.
    if (const int size = std::stoi(Text); size >= 8 && size <= 256 && std::to_string(size) == Text)
      return size;
  } catch (const std::exception &) {
  }
  throw CLI::ValidationError("--size", "expected a number of pixels from 8 to 256, or all");
}

void RunToWindows(const CursorThemeOptions &Options) {
  // This requirement is checked here rather than by the parser, so plain --remove or a conversion
  // without -o stays valid.
  if (Options.Folder.empty())
    throw CLI::RequiredError("-o DIR");
  // The size is parsed before anything is written, so a bad --size fails without leaving partial
  // output.
  const int size = CursorSizeOf(Options.Size);
  std::vector<std::string> notes;
  ForPath(Options.ToWindows, [&] {
    WriteWindowsCursorScheme(Options.ToWindows, Options.Folder, size, notes,
                             [](const fs::path &File) {
                               // Each file is printed as it is written and flushed at once, so the
                               // progress lines stay in order with any error printed on the error
                               // stream.
                               std::printf("%s\n", Printable(File.string()).c_str());
                               std::fflush(stdout);
                             });
  });
  PrintNotes(notes);
}

void RunCursorTheme(const CursorThemeOptions &Options) {
  // The modes are tried in a fixed order. The parser's excludes already keep --remove,
  // --to-windows and SOURCE apart.
  if (!Options.Remove.empty())
    return RunRemove(Options);
  if (!Options.ToWindows.empty())
    return RunToWindows(Options);
  TCursorScheme scheme = ForFile(Options.Source, [&] { return ReadCursorScheme(Options.Source); });
  for (const std::string &map : Options.Maps)
    ApplyMap(scheme, map);
  // An empty --name never passes the validator as a name, so empty means "not given".
  const std::string name = !Options.Name.empty() ? Options.Name : DefaultThemeName(scheme);
  std::vector<int> sizes = Options.Sizes;
  if (sizes.empty())
    sizes.assign(std::begin(DefaultCursorSizes), std::end(DefaultCursorSizes));
  // The sizes are sorted and duplicates dropped: "--sizes 48,32,48" becomes 32,48.
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());

  const bool write = Options.Install || !Options.Folder.empty();
  // --install and -o exclude each other. With neither, themes is empty and only the listing below
  // uses it, printing the bare name.
  const fs::path themes = Options.Install ? ForFile("cursor-theme", UserIconsDir) : Options.Folder;
  const fs::path target = themes / name;
  // The plan is made once. It feeds both the listing and the cursor count of the "Wrote" line.
  const auto roles = PlanCursorTheme(scheme);
  if (!write) {
    std::printf("Would write %s (sizes",
                Printable((themes.empty() ? fs::path(name) : target).string()).c_str());
    for (const int size : sizes)
      std::printf(" %d", size);
    std::printf("):\n  index.theme\n");
    for (const TThemeRole &role : roles)
      std::printf("  cursors/%s  %s from %s, and %zu links\n", role.File.c_str(),
                  std::string(CursorRoles()[std::size_t(role.Role)].Title).c_str(),
                  Printable(role.Source.lexically_relative(scheme.Folder).string()).c_str(),
                  role.Links.size());
    PrintNotes(scheme.Notes);
    // UserIconsDir is asked again here, so a listing made with -o still names the --install
    // folder.
    std::printf("Write it with --install (into %s) or -o DIR.\n",
                Printable(ForFile("cursor-theme", UserIconsDir).string()).c_str());
    return;
  }
  // The notes start from the scheme's own notes, and the writer may add more before they are
  // printed.
  std::vector<std::string> notes = scheme.Notes;
  ForPath(target, [&] {
    WriteCursorTheme(scheme, name, sizes, themes, notes, [&](const TThemeRole &Role) {
      std::printf("  cursors/%s\n", Role.File.c_str());
      std::fflush(stdout);
    });
  });
  std::printf("Wrote %s with %zu cursors\n", Printable(target.string()).c_str(), roles.size());
  PrintNotes(notes);
  PrintHowToChoose(name);
}

} // namespace

// The shared options outlive this function, kept alive by the callback's copy of the pointer.
void AddCursorThemeCommand(CLI::App &App) {
  auto options = std::make_shared<CursorThemeOptions>();
  CLI::App *command = App.add_subcommand(
      "cursor-theme", "Make a Windows cursor theme (install.inf or a folder of .cur and .ani "
                      "files) a cursor theme of the desktop, or remove one made here");
  // SOURCE is optional to the parser. The callback demands it, --remove or --to-windows.
  auto *source =
      command->add_option("SOURCE", options->Source, "The theme's install.inf, or its folder");
  command->add_option("--name", options->Name, "The theme's name (default: the scheme's name)")
      ->check(CLI::Validator(
          [](std::string &Text) -> std::string {
            return IsSafeThemeName(Text) ? "" : "letters, digits, blanks and . _ + - only";
          },
          "NAME"));
  // The range is checked on each comma-separated value.
  command->add_option("--sizes", options->Sizes, "Nominal sizes to write (default 24,32,48,64,96)")
      ->delimiter(',')
      ->check(CLI::Range(8, 256))
      ->option_text("N,N,...");
  command
      ->add_option("--map", options->Maps,
                   "Take FILE for ROLE (normal, help, working, busy, ...; repeatable)")
      ->option_text("ROLE=FILE");
  auto *install = command->add_flag("--install", options->Install,
                                    "Write it into $XDG_DATA_HOME/icons (~/.local/share/icons)");
  auto *folder = command->add_option("-o", options->Folder, "Write it into DIR (as DIR/NAME)")
                     ->option_text("DIR");
  install->excludes(folder);
  auto *remove = command
                     ->add_option("--remove", options->Remove,
                                  "Remove the theme NAME made here (from --install's folder, "
                                  "or from -o DIR)")
                     ->option_text("NAME");
  remove->excludes(source)->excludes(install);
  auto *toWindows =
      command
          ->add_option("--to-windows", options->ToWindows,
                       "Write the Xcursor theme THEME_DIR as .cur and .ani files with an "
                       "install.inf into -o DIR")
          ->option_text("THEME_DIR");
  toWindows->excludes(source)->excludes(install)->excludes(remove);
  // --size is refused unless --to-windows is also given.
  command
      ->add_option("--size", options->Size,
                   "With --to-windows: the cursors' size in pixels, or all (default 32)")
      ->option_text("N|all")
      ->needs(toWindows);
  command->callback([options, source, remove, toWindows] {
    // With none of the three modes given, the command fails before anything runs.
    if (source->count() == 0 && remove->count() == 0 && toWindows->count() == 0)
      throw CLI::RequiredError("SOURCE, --remove or --to-windows");
    RunCursorTheme(*options);
  });
}

} // namespace glyx::cli
