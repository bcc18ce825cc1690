// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/SharedFolder.h"

#include "desktop/PathError.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace glyx {

namespace fs = std::filesystem;

namespace {

std::string ErrorText(int Error) {
  return std::system_category().message(Error);
}

// The path's own kind, links not followed; 0 when it is missing.
mode_t KindOf(const fs::path &Path) {
  struct stat info {};
  if (::lstat(Path.c_str(), &info) != 0) {
    if (errno == ENOENT)
      return 0;
    // Any failure other than ENOENT, such as no permission on a folder above, is raised rather
    // than taken as missing.
    throw TPathError(Path, ErrorText(errno));
  }
  // Only the kind bits are kept, for comparison with S_IFLNK, S_IFDIR or S_IFREG; 0 matches none
  // of them and stands for missing.
  return info.st_mode & S_IFMT;
}

void RefuseLink(const fs::path &Path, mode_t Kind) {
  if (Kind == S_IFLNK)
    throw TPathError(Path, "A symbolic link: it is not followed, replaced or removed");
}

} // namespace

std::vector<fs::path> TSharedFolder::FoldersBelowRoot(const fs::path &Folder) const {
  // The paths are compared as text only, so links are not resolved. For root /t and Folder
  // /t/48x48/apps, this gives /t/48x48 and then /t/48x48/apps. A Folder equal to the root gives
  // "." and so an empty list.
  const fs::path relative = Folder.lexically_normal().lexically_relative(FRoot.lexically_normal());
  // The result is empty when the two paths cannot be related, for example one absolute and one
  // relative.
  if (relative.empty() || *relative.begin() == "..")
    throw TPathError(Folder, "Not inside " + FRoot.string());
  std::vector<fs::path> folders;
  fs::path at = FRoot;
  for (const fs::path &part : relative)
    if (part != ".")
      folders.push_back(at /= part);
  return folders;
}

void TSharedFolder::CheckFoldersOnTheWay(const fs::path &Target) const {
  for (const fs::path &folder : FoldersBelowRoot(Target.parent_path())) {
    const mode_t kind = KindOf(folder);
    // Once a folder is missing, nothing below it exists, so no link can lie further down.
    if (kind == 0)
      return; // nothing further down exists
    RefuseLink(folder, kind);
    if (kind != S_IFDIR)
      throw TPathError(folder, "Not a folder");
  }
}

void TSharedFolder::MakeFolders(const fs::path &Folder) const {
  std::error_code error;
  // The root and the folders above it are made following links, since the root may itself be a
  // link.
  fs::create_directories(FRoot, error);
  if (error)
    throw TPathError(FRoot, error.message());
  for (const fs::path &folder : FoldersBelowRoot(Folder)) {
    // Folders are made one level at a time, so an existing entry (even a dangling link) fails with
    // EEXIST and is then examined with lstat.
    if (::mkdir(folder.c_str(), 0777) == 0)
      continue;
    if (errno != EEXIST)
      throw TPathError(folder, ErrorText(errno));
    const mode_t kind = KindOf(folder);
    RefuseLink(folder, kind);
    if (kind != S_IFDIR)
      throw TPathError(folder, "Not a folder");
  }
}

void TSharedFolder::CheckWrite(const fs::path &Target, bool Ours) const {
  CheckFoldersOnTheWay(Target);
  const mode_t kind = KindOf(Target);
  if (kind == 0)
    return;
  RefuseLink(Target, kind);
  // Links are refused before ownership is asked, so a name of ours that is now a link is not
  // written through.
  if (!Ours)
    throw TPathError(Target, "A file that Glyphary did not put there: it is left alone (choose "
                             "another name)");
  if (kind != S_IFREG)
    throw TPathError(Target, "Not a regular file");
}

bool TSharedFolder::Remove(const fs::path &Target) const {
  CheckFoldersOnTheWay(Target);
  const mode_t kind = KindOf(Target);
  if (kind == 0)
    return false;
  RefuseLink(Target, kind);
  if (kind != S_IFREG)
    throw TPathError(Target, "Not a regular file");
  // A file that went away between the lstat and the unlink still counts as removed.
  if (::unlink(Target.c_str()) != 0 && errno != ENOENT)
    throw TPathError(Target, ErrorText(errno));
  return true;
}

void TSharedFolder::RemoveEmptyFolders(const fs::path &Folder) const {
  // The walk goes innermost first, and the first rmdir that fails ends it, so folders above are
  // kept.
  const std::vector<fs::path> folders = FoldersBelowRoot(Folder);
  // rmdir removes only an empty folder, never a link.
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
    if (::rmdir(folder->c_str()) != 0)
      return;
}

} // namespace glyx
