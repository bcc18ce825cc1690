// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/CursorTheme.h"

#include "desktop/CursorImages.h"
#include "desktop/PathError.h"
#include "icons/KIcon.h"
#include "icons/XcursorFile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <unistd.h>

namespace glyx {

namespace fs = std::filesystem;

namespace {

// A hidden folder beside Target for a new theme or an old one on its way out.
fs::path MakeTemporaryFolder(const fs::path &Themes, const std::string &Name) {
  // mkdtemp replaces the six trailing X characters in place, so the pattern becomes the new
  // folder's path, made with mode 0700. The folder lies inside Themes, on the same file system as
  // the target, which the renames into place need. For example, Name "Neon" gives a folder such as
  // Themes/.Neon.glyx-a1B2c3.
  std::string pattern = (Themes / ("." + Name + ".glyx-XXXXXX")).string();
  if (!::mkdtemp(pattern.data()))
    throw TPathError(Themes, std::generic_category().message(errno));
  return pattern;
}

// Removes a folder of ours when the scope ends without Keep.
class FolderGuard {
public:
  explicit FolderGuard(fs::path Folder) : FFolder(std::move(Folder)) {}
  // Errors are swallowed because the destructor may run while another exception is already in
  // flight; a folder that cannot be removed stays where it is.
  ~FolderGuard() {
    std::error_code ignored;
    if (!FFolder.empty())
      fs::remove_all(FFolder, ignored);
  }
  // Clearing the path hands the folder over to the caller, so the destructor no longer removes it.
  void Keep() { FFolder.clear(); }
  // Copies are refused so that no two guards ever remove the same folder.
  FolderGuard(const FolderGuard &) = delete;
  FolderGuard &operator=(const FolderGuard &) = delete;

private:
  fs::path FFolder;
};

// Whether Folder is a theme written here: a real folder (not a link) holding the mark.
bool IsOurTheme(const fs::path &Folder) {
  std::error_code error;
  // symlink_status never follows a link, so neither a link to a folder nor a mark that is itself a
  // link counts. When a status cannot be read, it is neither a folder nor a file, and the answer
  // is false.
  return fs::is_directory(fs::symlink_status(Folder, error)) &&
         fs::is_regular_file(fs::symlink_status(Folder / CursorThemeMark, error));
}

void WriteText(const fs::path &File, const std::string &Text) {
  std::ofstream out(File, std::ios::binary | std::ios::trunc);
  out << Text;
  out.close();
  // The stream is checked after close so that a failure while flushing the last bytes is reported
  // as well.
  if (!out)
    throw TPathError(File, "Cannot write the file");
}

// Refuses a target that is there but is no theme of ours.
void CheckReplaceable(const fs::path &Target) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(Target, error);
  if (!fs::exists(status))
    return;
  // A link is refused before anything behind it is looked at, so nothing reached through a link is
  // replaced.
  if (fs::is_symlink(status))
    throw TPathError(Target, "Is a symbolic link; it is left alone");
  if (!IsOurTheme(Target))
    throw TPathError(Target, "This theme was not written by Glyphary; it is left alone");
}

} // namespace

bool IsSafeThemeName(const std::string &Name) {
  // The allowed characters hold no slash, so Themes / Name stays one folder directly under Themes.
  // The leading-dot rule keeps out ".", ".." and hidden names such as the temporary folders.
  return !Name.empty() && Name[0] != '.' && Name[0] != ' ' && Name.size() <= 100 &&
         Name.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._+- ") == std::string::npos;
}

std::string DefaultThemeName(const TCursorScheme &Scheme) {
  fs::path folder = fs::absolute(Scheme.Folder).lexically_normal();
  // A folder given with a trailing separator has no file name after normalizing; its parent path
  // is the same folder without the separator.
  if (!folder.has_filename())
    folder = folder.parent_path();
  std::string name = !Scheme.Name.empty() ? Scheme.Name : folder.filename().string();
  for (char &c : name)
    if (!IsSafeThemeName(std::string("a") + c))
      c = '-';
  // Leading dots, blanks and dashes are dropped, the rest is cut to 100 characters, and then
  // trailing blanks go. The result keeps IsSafeThemeName's rules: ".. Neon " becomes "Neon".
  const auto first = name.find_first_not_of(". -");
  name = first == std::string::npos ? "" : name.substr(first, 100);
  name.erase(name.find_last_not_of(' ') + 1);
  return name.empty() ? "cursors" : name;
}

fs::path UserIconsDir() {
  if (const char *data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
    return fs::path(data) / "icons";
  if (const char *home = std::getenv("HOME"); home && *home)
    return fs::path(home) / ".local" / "share" / "icons";
  throw Exception("Neither XDG_DATA_HOME nor HOME is set");
}

std::vector<TThemeRole> PlanCursorTheme(const TCursorScheme &Scheme) {
  std::vector<TThemeRole> roles;
  for (int role = 0; role < CursorRoleCount; ++role) {
    if (Scheme.Files[std::size_t(role)].empty())
      continue;
    // The role's first cursor name becomes the Xcursor file, and every later name becomes a link
    // to it.
    const auto names = CursorRoles()[std::size_t(role)].CursorNames;
    roles.push_back({role, Scheme.Files[std::size_t(role)], std::string(names.front()),
                     std::vector<std::string>(names.begin() + 1, names.end())});
  }
  return roles;
}

std::string CursorThemeIndex(const std::string &Name, const std::string &Comment) {
  return "[Icon Theme]\nName=" + Name + "\nComment=" + Comment +
         "\nInherits=" + InheritedCursorTheme + "\n";
}

void WriteXcursorOf(const fs::path &Source, const std::vector<int> &Sizes, TStream &Stream) {
  // Step after step, each in every size: the desktop takes one size's images in order.
  std::vector<TXcursorImageInfo> table;
  // The table holds one entry per step and size, in the order the Add calls below come. For
  // example, 3 steps at 5 sizes give 15 entries, with step 1 at every size first.
  for (std::size_t step = CursorStepCount(Source); step > 0; --step)
    for (const int size : Sizes)
      table.push_back({std::uint32_t(size), std::uint32_t(size), std::uint32_t(size), {}, 0});
  TXcursorWriter writer(Stream, table);
  // The callback runs once per step with that step's delay, and every size of the step is made
  // from the same picture.
  ForEachCursorStep(Source, [&](const TKIcon &Cursor, std::uint32_t DelayMs) {
    for (const int size : Sizes) {
      const TCursorPicture picture = CursorPictureForSize(Cursor, size);
      writer.Add(picture.Picture, picture.HotSpot, DelayMs);
    }
  });
  writer.Finish();
}

fs::path WriteCursorTheme(const TCursorScheme &Scheme, const std::string &Name,
                          const std::vector<int> &Sizes, const fs::path &Themes,
                          std::vector<std::string> &Notes,
                          const std::function<void(const TThemeRole &)> &Progress) {
  if (!IsSafeThemeName(Name))
    throw Exception("\"" + Name +
                    "\" cannot name a theme: use letters, digits, blanks and . _ + -");
  const fs::path target = Themes / Name;
  CheckReplaceable(target);
  AboutPath(Themes, [&] { fs::create_directories(Themes); });
  const fs::path folder = MakeTemporaryFolder(Themes, Name);
  // From here on, any error removes the half-written folder, so the target never holds a partial
  // theme.
  FolderGuard guard(folder);
  const fs::path cursors = folder / "cursors";
  fs::create_directory(cursors);

  int written = 0;
  for (const TThemeRole &role : PlanCursorTheme(Scheme)) {
    const std::string title(CursorRoles()[std::size_t(role.Role)].Title);
    try {
      TFileStream stream(cursors / role.File, fmCreate);
      WriteXcursorOf(role.Source, Sizes, stream);
    } catch (const std::bad_alloc &) {
      // Running out of memory stops the whole write instead of becoming a note.
      throw;
    } catch (const std::exception &e) {
      // Any other failure leaves out only this role: its half-written file is removed, the reason
      // is noted, and the remaining roles go on.
      std::error_code ignored;
      fs::remove(cursors / role.File, ignored);
      Notes.push_back(title + ": " + role.Source.filename().string() + " is left out: " + e.what());
      continue;
    }
    for (const std::string &link : role.Links)
      fs::create_symlink(role.File, cursors / link);
    ++written;
    if (Progress)
      Progress(role);
  }
  if (written == 0)
    throw Exception("No role has a cursor that could be read");
  WriteText(folder / "index.theme",
            CursorThemeIndex(Name, "Made by Glyphary from " + Scheme.Folder.filename().string()));
  WriteText(folder / CursorThemeMark,
            "Written by glyx cursor-theme; removed by glyx cursor-theme --remove\n");
  // The folder from mkdtemp is readable by its owner only; the mode is widened to 0755 so that
  // other users' processes can read the theme.
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);

  CheckReplaceable(target); // again: it may have come meanwhile
  std::error_code error;
  if (fs::exists(fs::symlink_status(target, error))) {
    // Swapped in one step, then the old theme goes.
    if (::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
      throw TPathError(target, std::generic_category().message(errno));
    return target; // the guard removes the old theme, now at folder
  }
  // RENAME_NOREPLACE fails instead of overwriting when a target appears after the check above.
  if (::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
    throw TPathError(target, std::generic_category().message(errno));
  // The guard gives up the folder only after the rename has succeeded, since the folder now is the
  // theme.
  guard.Keep();
  return target;
}

void RemoveCursorTheme(const std::string &Name, const fs::path &Themes) {
  // The same name check as for writing keeps Themes / Name inside Themes.
  if (!IsSafeThemeName(Name))
    throw Exception("\"" + Name + "\" cannot name a theme");
  const fs::path target = Themes / Name;
  std::error_code error;
  // symlink_status makes a dangling link count as present, so CheckReplaceable then refuses it.
  if (!fs::exists(fs::symlink_status(target, error)))
    throw TPathError(target, "No such theme");
  CheckReplaceable(target);
  // Moved aside first, so that the theme is gone at once even if removing takes a while.
  const fs::path aside = MakeTemporaryFolder(Themes, Name);
  // Renaming a folder onto the empty folder that mkdtemp just made replaces that folder, so the
  // theme leaves its name in one step.
  if (std::rename(target.c_str(), aside.c_str()) != 0) {
    // errno is saved first because fs::remove may change it.
    const int error = errno;
    fs::remove(aside);
    throw TPathError(target, std::generic_category().message(error));
  }
  fs::remove_all(aside);
}

} // namespace glyx
