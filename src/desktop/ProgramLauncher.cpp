// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/ProgramLauncher.h"

#include "desktop/IconTheme.h"
#include "desktop/MenuCache.h"
#include "desktop/PathError.h"
#include "desktop/SharedFolder.h"
#include "desktop/SmallTextFile.h"
#include "desktop/ThemeInstall.h"
#include "desktop/WinePrefixes.h"
#include "icons/IconOfFile.h"
#include "icons/KIcon.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/win/DataModule.h"
#include "platform/win/WideText.h"
#include "update/VersionInfo.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace glyx {

namespace fs = std::filesystem;

namespace {

// A theme with more install records than this is looked through only that far.
constexpr std::size_t MaxRecordsSearched = 5000;

std::string Lower(std::string Text) {
  // Only ASCII capitals are lowered; other bytes, including those of UTF-8 characters, are left as
  // they are.
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  return Text;
}

bool Contains(const std::string &Text, const std::string &Part) {
  // The match ignores ASCII case, so "ACME" is found in "Acme Writer".
  return Lower(Text).find(Lower(Part)) != std::string::npos;
}

// A path as a desktop entry can carry it: UTF-8 without control characters.
std::string EntryPath(const fs::path &Path) {
  const std::string text = Path.string();
  if (!IsEntryUtf8(text))
    throw TPathError(Path, "The path is not UTF-8 text, which a desktop entry needs: rename it");
  // Every byte position is tested, so a C0, DEL or C1 control anywhere in the path is found.
  for (std::string_view rest = text; !rest.empty(); rest.remove_prefix(1))
    if (StartsWithControl(rest))
      throw TPathError(Path, "The path holds a control character, which a desktop entry cannot "
                             "carry: rename it");
  return text;
}

// The runner's words: a program named by its path (which may hold blanks), or a command of
// words separated by blanks ("flatpak run org.winehq.Wine").
std::vector<std::string> RunnerWords(const std::string &Runner) {
  std::error_code error;
  // A runner with a slash that names an existing regular file is one word, even with blanks in it.
  // Anything else is split at blanks and tabs.
  if (Runner.find('/') != std::string::npos && fs::is_regular_file(Runner, error))
    return {EntryPath(Runner)};
  std::vector<std::string> words;
  std::string word;
  // The appended blank ends the last word, so that word is pushed inside the loop like the others:
  // "flatpak run org.winehq.Wine" gives three words.
  for (const char c : Runner + ' ') {
    if (c != ' ' && c != '\t') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(EntryPath(word));
      word.clear();
    }
  }
  // A runner of blanks only falls back on DefaultRunner.
  if (words.empty())
    words.push_back(DefaultRunner);
  return words;
}

// A path typed as the shell takes it: "~" and "~/…" are in the home folder.
fs::path ExpandHome(const fs::path &Path) {
  const std::string text = Path.string();
  const char *home = std::getenv("HOME");
  // Only "~" and "~/..." are expanded. "~user", paths without a tilde, and every path when HOME is
  // unset stay as given.
  if (!home || !*home || !(text == "~" || text.starts_with("~/")))
    return Path;
  // For "~" the rest is empty, and for "~/x" it is "x", because the substring starts after at most
  // two characters.
  return fs::path(home) / text.substr(std::min<std::size_t>(2, text.size()));
}

// Whether File is named as a program Wine starts (a library or an icon file is not one).
bool IsProgramName(const fs::path &File) {
  const std::string extension = Lower(File.extension().string());
  // Case does not matter, so "SETUP.EXE" counts as a program.
  return extension == ".exe" || extension == ".com" || extension == ".scr";
}

std::optional<TVersionInfo> ProgramVersion(const fs::path &Program) {
  const DataModule module(Program);
  TVersionInfo info;
  // Without a loadable module or a version resource the result is empty, and the title then comes
  // from the file name.
  if (module && ModuleVersionInfo(module.Handle(), Program, info))
    return info;
  return std::nullopt;
}

std::string TitleOf(const std::optional<TVersionInfo> &Version, const fs::path &Program) {
  // The description is tried first, then the product name. A value that is empty after cleaning is
  // passed over, and the file stem is the last resort.
  for (const std::u16string *text :
       {Version ? &Version->Description : nullptr, Version ? &Version->ProductName : nullptr})
    if (text)
      if (std::string title = CleanEntryText(ToUtf8(*text)); !title.empty())
        return title;
  return CleanEntryText(Program.stem().string());
}

// The product and the company, where they say more than the name.
std::string CommentOf(const std::optional<TVersionInfo> &Version, const std::string &Name) {
  if (!Version)
    return {};
  const std::string product = CleanEntryText(ToUtf8(Version->ProductName));
  const std::string company = CleanEntryText(ToUtf8(Version->CompanyName));
  // Name "Foo Writer", product "Foo Office" and company "Bar Ltd" give "Foo Office (Bar Ltd)".
  // With product "Foo Writer" the comment is just "Bar Ltd", and a company already named in the
  // product is left out.
  std::string comment = !product.empty() && !Contains(Name, product) ? product : "";
  if (!company.empty() && !Contains(Name, company) && !Contains(product, company))
    comment = comment.empty() ? company : comment + " (" + company + ")";
  return comment;
}

fs::path DataHome() {
  if (const char *data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return data;
  const char *home = std::getenv("HOME");
  if (!home || !*home)
    throw std::runtime_error("Neither XDG_DATA_HOME nor HOME is set: give --applications-dir");
  return fs::path(home) / ".local" / "share";
}

// The values of an entry of ours; none when the file holds no entry of ours.
std::optional<std::map<std::string, std::string>> OurEntry(const fs::path &File) {
  // A missing or unreadable file counts as no entry of ours, as does one without ProgramKey;
  // callers then refuse to touch it.
  const auto text = ReadSmallTextFile(File);
  if (!text)
    return std::nullopt;
  auto values = ReadDesktopEntryGroup(*text);
  if (!values.contains(ProgramKey))
    return std::nullopt;
  return values;
}

std::string ValueOf(const std::map<std::string, std::string> &Values, const std::string &Key) {
  const auto found = Values.find(Key);
  return found == Values.end() ? std::string() : found->second;
}

bool Exists(const fs::path &Path) {
  std::error_code error;
  // symlink_status makes a dangling link at the path count as present, so it is not written over.
  return fs::exists(fs::symlink_status(Path, error));
}

} // namespace

fs::path DefaultApplicationsDir() {
  return DataHome() / "applications";
}

TLauncherDefaults LauncherDefaults(const fs::path &Program) {
  // The path is normalized as the constructor does, so the offered id, title and prefix match what
  // installing the same path would use.
  const fs::path program = fs::absolute(Program).lexically_normal();
  return {MakeDesktopId(program.stem().string()), TitleOf(ProgramVersion(program), program),
          WinePrefixOf(program)};
}

TLauncher::TLauncher(TLauncherRequest Request) : FRequest(std::move(Request)) {
  TLauncherRequest &r = FRequest;
  // The path is made absolute and normal first because it becomes the entry's ProgramKey value,
  // which LaunchersOf compares against paths normalized the same way.
  r.Program = fs::absolute(r.Program).lexically_normal();
  FIcon = std::make_unique<TKIcon>();
  std::optional<TVersionInfo> version;
  AboutPath(r.Program, [&] {
    const DataModule module(r.Program);
    if (!module || !IsProgramName(r.Program))
      throw std::runtime_error("Not a Windows program (.exe, .com or .scr): a desktop entry "
                               "starts programs");
    // A program without icons is not read again as an icon file, whose error would mislead.
    if (module && IconGroups(module.Handle()).empty())
      throw std::runtime_error("Invalid module or no icon resources");
    if (TVersionInfo info; module && ModuleVersionInfo(module.Handle(), r.Program, info))
      version = std::move(info);
    LoadIconOfFile(*FIcon, r.Program, r.Index);
  });
  // ThemeIconImages returns a map, so the sizes come in ascending order, such as 16, 32, 48.
  for (const auto &[size, image] : ThemeIconImages(*FIcon))
    FEntry.IconSizes.push_back(size);
  // An icon with no image of a standard size would place nothing in the theme, so the launcher is
  // refused.
  if (FEntry.IconSizes.empty())
    throw TPathError(r.Program, NoThemeSizeMessage);

  if (r.Id.empty())
    r.Id = MakeDesktopId(r.Program.stem().string());
  // The id names both the entry file and the icon files, so it must keep IsSafeIconName's rules.
  if (!IsSafeIconName(r.Id))
    throw std::runtime_error("The name \"" + r.Id +
                             "\" may hold letters, digits and . _ + - only, not starting with "
                             "a dot");
  // A prefix typed with a tilde is expanded before the empty test. WinePrefixOf is asked only when
  // no prefix was given and FindPrefix is set.
  r.Prefix = ExpandHome(r.Prefix);
  if (r.Prefix.empty() && r.FindPrefix)
    r.Prefix = WinePrefixOf(r.Program);
  if (r.Runner.empty())
    r.Runner = DefaultRunner;
  if (r.ApplicationsDir.empty())
    r.ApplicationsDir = DefaultApplicationsDir();
  if (r.ThemeDir.empty())
    r.ThemeDir = DefaultIconThemeDir();

  // A title given by the caller wins; when it is empty after cleaning, the name falls back on the
  // version text or the file name.
  FEntry.Name = CleanEntryText(r.Title);
  if (FEntry.Name.empty())
    FEntry.Name = TitleOf(version, r.Program);
  FEntry.Comment = CommentOf(version, FEntry.Name);
  FEntry.Icon = r.Id;
  std::vector<std::string> runner = RunnerWords(r.Runner);
  if (!r.Prefix.empty()) {
    // With prefix /home/u/.wine, runner "wine" and program /opt/x/App.exe, the words are env,
    // WINEPREFIX=/home/u/.wine, wine, /opt/x/App.exe.
    FEntry.Exec = {"env", "WINEPREFIX=" + EntryPath(fs::absolute(r.Prefix).lexically_normal())};
    // env takes each word holding "=" before the command for a variable: a runner whose path
    // holds one is started through the shell, which never does.
    if (runner.front().find('=') != std::string::npos)
      FEntry.Exec.insert(FEntry.Exec.end(), {"/bin/sh", "-c", "exec \"$0\" \"$@\""});
  }
  for (std::string &word : runner)
    FEntry.Exec.push_back(std::move(word));
  // The program is always the last word, which the Program value below relies on.
  FEntry.Exec.push_back(EntryPath(r.Program));
  FEntry.Path = EntryPath(r.Program.parent_path());
  // Wine names a program's windows after its file name in lower case.
  FEntry.StartupWMClass = Lower(EntryPath(r.Program.filename()));
  FEntry.Categories = DefaultCategories;
  // This is the same text as the last Exec word, so ProgramKey names the program exactly as the
  // entry starts it.
  FEntry.Program = FEntry.Exec.back();
}

TLauncher::~TLauncher() = default;

fs::path TLauncher::EntryFile() const {
  // The id alone forms the file name; the constructor's IsSafeIconName check keeps it a single
  // file inside ApplicationsDir.
  return FRequest.ApplicationsDir / (FRequest.Id + ".desktop");
}

void TLauncher::Install(const std::function<void(const fs::path &)> &OnWritten) const {
  const fs::path entryFile = EntryFile();
  // The name's lock is held from the look at the old entry to the last file written.
  TThemeInstall icons(FRequest.ThemeDir, FRequest.Id);
  const TSharedFolder apps(FRequest.ApplicationsDir);
  apps.CheckWrite(entryFile, true);
  // An existing entry is replaced only when it is ours and starts the same program, so installing
  // twice updates it in place.
  if (Exists(entryFile)) {
    const auto old = OurEntry(entryFile);
    if (!old)
      throw TPathError(entryFile,
                       "An entry that Glyphary did not write is there: choose another name");
    if (const std::string other = ValueOf(*old, ProgramKey); other != FEntry.Program)
      throw TPathError(entryFile, "The entry of this name starts another program (" + other +
                                      "): choose another name");
  }
  // One flush to disk for the icons and the entry; the entry lands last.
  TAtomicFileBatch batch(OnWritten);
  // The icons are added to the batch before the entry that names them.
  icons.AddIcons(batch, *FIcon);
  apps.MakeFolders(FRequest.ApplicationsDir);
  AboutPath(entryFile, [&] {
    batch.Add(entryFile, [&](TStream &Stream) {
      const std::string text = Text();
      Stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    });
  });
  icons.Commit(batch, [](const fs::path &) {});
  // The caches are refreshed only after every file is in place.
  RefreshMenuCache(FRequest.ApplicationsDir, FRequest.ThemeDir);
}

void RemoveLauncher(const fs::path &ApplicationsDir, const fs::path &ThemeDir,
                    const std::string &Id, const std::function<void(const fs::path &)> &OnRemoved) {
  const fs::path entryFile = ApplicationsDir / (Id + ".desktop");
  // A missing entry is reported before anything else is opened or checked.
  if (!Exists(entryFile))
    throw TPathError(entryFile, "No desktop entry named " + Id + " is here");
  TThemeInstall icons(ThemeDir, Id);
  const TSharedFolder apps(ApplicationsDir);
  apps.CheckWrite(entryFile, true);
  // Ownership is checked before any icon is touched, so a foreign entry leaves everything as it
  // was.
  if (!OurEntry(entryFile))
    throw TPathError(entryFile, "This entry was not written by Glyphary: it is left alone");
  // The icons go first and the entry last.
  icons.RemoveAll(OnRemoved);
  apps.Remove(entryFile);
  OnRemoved(entryFile);
  RefreshMenuCache(ApplicationsDir, ThemeDir);
}

std::vector<std::string> LaunchersOf(const fs::path &ApplicationsDir, const fs::path &ThemeDir,
                                     const fs::path &Program) {
  const std::string program = fs::absolute(Program).lexically_normal().string();
  std::vector<std::string> ids;
  // Candidates come from the theme's install records, so only ids that installed icons are looked
  // at, and at most MaxRecordsSearched of them.
  for (const std::string &id : RecordedNames(ThemeDir, MaxRecordsSearched)) {
    const fs::path entry = ApplicationsDir / (id + ".desktop");
    if (!Exists(entry))
      continue; // an icon of install-icon's
    // Both sides are normalized the same way, so a path written as a/../x.exe still matches x.exe.
    if (const auto values = OurEntry(entry); values && ValueOf(*values, ProgramKey) == program)
      ids.push_back(id);
  }
  // Sorting makes the list, and the order of removal, independent of the record order.
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<fs::path> RemoveLaunchersOf(const fs::path &ApplicationsDir, const fs::path &ThemeDir,
                                        const fs::path &Program,
                                        const std::function<void(const fs::path &)> &OnRemoved) {
  std::vector<fs::path> removed;
  for (const std::string &id : LaunchersOf(ApplicationsDir, ThemeDir, Program)) {
    // Each id goes through RemoveLauncher, so its ownership checks run again. An error stops the
    // loop, with the earlier ids already removed.
    RemoveLauncher(ApplicationsDir, ThemeDir, id, OnRemoved);
    removed.push_back(ApplicationsDir / (id + ".desktop"));
  }
  return removed;
}

} // namespace glyx
