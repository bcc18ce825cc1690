// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The sub-commands of glyx. Each Add...Command registers one sub-command with its options and
// the callback that runs it.
#include <CLI/CLI.hpp>

namespace glyx::cli {

// "--index: must be 0 or more" for a position given below 0.
inline const CLI::Validator NonNegativeIndex(
    [](std::string &Text) -> std::string {
      return !Text.empty() && Text[0] == '-' ? "must be 0 or more" : "";
    },
    "N");

void AddIcoCommand(CLI::App &App);
void AddListCommand(CLI::App &App);
void AddPeCommand(CLI::App &App);
void AddCountCommand(CLI::App &App);
void AddIconsCommand(CLI::App &App);
void AddExtractCommand(CLI::App &App);
void AddRenderCommand(CLI::App &App);
void AddThumbnailCommand(CLI::App &App);
void AddExportCommand(CLI::App &App);
void AddLibraryCommand(CLI::App &App);
void AddUpdateCheckCommand(CLI::App &App);
void AddPngCommand(CLI::App &App);
void AddInstallIconCommand(CLI::App &App);
void AddDesktopEntryCommand(CLI::App &App);
void AddMakeIconCommand(CLI::App &App);
void AddCursorThemeCommand(CLI::App &App);

} // namespace glyx::cli
