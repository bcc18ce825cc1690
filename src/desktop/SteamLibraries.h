// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Steam's library folders: besides its own folder, Steam keeps games (and their Proton
// prefixes) in the folders its libraryfolders.vdf names, often on other disks.
#include <filesystem>
#include <string_view>
#include <vector>

namespace glyx {

// The folders a libraryfolders.vdf names, in its order: the "path" values of its blocks, and
// the folders that older versions give as numbered values. Text that is not of that format
// gives what can be read of it.
std::vector<std::filesystem::path> SteamLibraryFolders(std::string_view LibraryFoldersVdf);

} // namespace glyx
