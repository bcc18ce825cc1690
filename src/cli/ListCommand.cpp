// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx list: the search of the search panel, printed as the file list shows its rows.
#include "cli/CliSupport.h"
#include "cli/Commands.h"

#include "icons/IconCount.h"
#include "icons/OrderedIconCounter.h"
#include "platform/findfile/ExaminedNames.h"
#include "platform/findfile/FindFile.h"
#include "platform/findfile/SearchMask.h"
#include "platform/rtl/DateTime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace glyx::cli {

namespace {

// Masks keeps the "*.*" default unless -m is given. Without KeepDuplicates, only the first file
// found under each name is counted, whatever folder it is in.
struct TListOptions {
  std::string Folder;
  std::string Masks = "*.*";
  bool Recursive = false;
  bool KeepDuplicates = false;
  bool Json = false;
};

struct TListRow {
  // Location and Name are joined with no separator to give the full path, for the error line and
  // the JSON "path".
  std::string Location; // with its trailing "/"
  std::string Name;
  // This is 0 when the file is matched and is set only by the counter callback. A row whose count
  // is 0 is never kept.
  int Icons;
  TDateTime Modified;
  std::int64_t Size;
};

// "2026-12-12T15:24:45", local time.
std::string IsoLocalTime(TDateTime Time) {
  const TDateTimeParts p = DecodeDateTime(Time);
  // 32 bytes hold the 19 characters of a full timestamp and the terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", p.Year, p.Month, p.Day, p.Hour,
                p.Minute, p.Second);
  return text;
}

// Files that cannot be counted get an error line and set Failed; the others are still listed.
std::vector<TListRow> Search(const TListOptions &Options, bool &Failed) {
  std::error_code error;
  // The error_code overload does not throw. A path that cannot be read at all gives a status that
  // fails exists(), so it is reported as missing.
  const auto status = std::filesystem::status(Options.Folder, error);
  if (!std::filesystem::exists(status))
    throw FileError(Options.Folder, "No such file or directory");
  if (!std::filesystem::is_directory(status))
    throw FileError(Options.Folder, "Not a folder");
  TFindFile search;
  search.Criteria.Subfolders = Options.Recursive;
  search.Criteria.Paths = SearchPathsFor(Options.Folder, Options.Masks);
  // Folders listed in PseudoFileSystemFolders are not walked, even with --recursive.
  search.Criteria.SkippedFolders = PseudoFileSystemFolders;
  TExaminedNames examined;
  std::vector<TListRow> rows;
  // The search walks the folders while workers count; rows come back in the order found.
  TOrderedIconCounter<TListRow> counter([&](TListRow &Row, const TIconCount &Count) {
    // A failed count prints its error at once and marks the run as failed, but the walk and the
    // other counts go on. Files with no icons are dropped without a message.
    if (Count.Failed()) {
      PrintFileError(Row.Location + Row.Name, Count.Error);
      Failed = true;
    } else if (Count.Icons > 0) {
      Row.Icons = Count.Icons;
      rows.push_back(std::move(Row));
    }
  });
  search.OnFileMatch = [&](TFindFile &, const TFileDetails &Info) {
    // Take returns false for a name already seen. A duplicate is skipped before it is queued, so
    // it is never read.
    if (!Options.KeepDuplicates && !examined.Take(Info.Name))
      return;
    std::string location = Info.Location.string();
    std::string path = location + Info.Name;
    counter.Add(std::move(path), {std::move(location), Info.Name, 0, Info.ModifiedTime, Info.Size});
  };
  search.Execute();
  // Finish must come after Execute: it waits for the counts still in flight, so rows is complete
  // before it is sorted.
  counter.Finish();
  // Sorted by file name in the user's collation, as the file list sorts its first column.
  std::setlocale(LC_COLLATE, "");
  // A stable sort keeps files of equal name in the order they were found. Example: two "a.ico"
  // from different folders under --keep-duplicates stay in that order.
  std::stable_sort(rows.begin(), rows.end(), [](const TListRow &A, const TListRow &B) {
    return std::strcoll(A.Name.c_str(), B.Name.c_str()) < 0;
  });
  return rows;
}

void Print(const std::vector<TListRow> &Rows, bool Json) {
  if (Json) {
    nlohmann::json out = nlohmann::json::array();
    for (const TListRow &row : Rows)
      out.push_back({{"path", row.Location + row.Name},
                     {"name", row.Name},
                     {"icons", row.Icons},
                     {"modified", IsoLocalTime(row.Modified)},
                     {"size", row.Size},
                     {"location", row.Location}});
    PrintJsonDocument(out);
    return;
  }
  for (const TListRow &row : Rows)
    std::cout << Printable(row.Name) << '\t' << row.Icons << '\t' << IsoLocalTime(row.Modified)
              << '\t' << (row.Size >> 10) << '\t' << Printable(row.Location) << '\n';
}

} // namespace

void AddListCommand(CLI::App &App) {
  auto options = std::make_shared<TListOptions>();
  CLI::App *cmd = App.add_subcommand(
      "list", "List the files of a folder that hold icons: name, icons, modified, size [KB], "
              "location");
  cmd->add_option("FOLDER", options->Folder, "The folder to search")->required();
  cmd->add_flag("-r,--recursive", options->Recursive, "Include subfolders");
  cmd->add_option("-m,--mask", options->Masks,
                  "File masks separated by \";\" or \",\" (default \"*.*\")");
  cmd->add_flag("--keep-duplicates", options->KeepDuplicates,
                "List files whose name was already seen in another folder");
  cmd->add_flag("--json", options->Json, "Print JSON");
  cmd->callback([options] {
    bool failed = false;
    // Rows are printed even when some files failed. ErrorsReported is thrown only after the
    // output, so the listing stays complete while the run still ends in failure.
    Print(Search(*options, failed), options->Json);
    if (failed)
      throw ErrorsReported();
  });
}

} // namespace glyx::cli
