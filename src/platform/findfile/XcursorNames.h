// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Xcursor files have no extension: a search takes a file of a "cursors" folder for a cursor
// file (as if it were NAME.cur) when its name has no dot and it starts with "Xcur".
#include <string>

namespace glyx {

// Whether Name, in the folder Folder open as FolderFd, is such a file. Reads four bytes of
// regular files only, never waiting on anything else.
bool IsXcursorInCursorsFolder(int FolderFd, const std::string &Folder, const std::string &Name);

} // namespace glyx
