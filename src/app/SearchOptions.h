// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a listing of a folder or a search is asked to do: the folder panel's settings as the file
// list takes them.
#include <QString>

namespace glyx {

struct TSearchOptions {
  QString Folder;
  QString Mask;
  bool Subfolders = false;
  bool ClearResults = true;     // the list starts empty
  bool IgnoreDuplicates = true; // a file name is listed once
};

} // namespace glyx
