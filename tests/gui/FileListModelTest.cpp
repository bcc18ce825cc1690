// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/FileListModel.h"
#include "app/CompareVariants.h"
#include "app/ElapsedTime.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

TFileNode Row(const QString &Path, int Icons = 1, std::int64_t Size = 0, double Modified = 0) {
  // The braces list the modification time before the size, the reverse of this function's
  // parameter order.
  return {Path, Icons, Modified, Size};
}

QStringList Names(const TFileListModel &Model) {
  QStringList names;
  for (int row = 0; row < Model.rowCount(); ++row)
    names << TFileListModel::FileListGetText(Model.Node(row), TFileListModel::colFilename);
  return names;
}

TEST(FileListModel, RowTexts) {
  const TFileNode node = Row("/win/sys/shell32.dll", 329, 1500);
  EXPECT_EQ(TFileListModel::FileListGetText(node, 0), "shell32.dll");
  EXPECT_EQ(TFileListModel::FileListGetText(node, 1), "329");
  // Size shows whole KiB, truncated: 1500 / 1024 gives "1". A non-zero size under 1024 shows "<
  // 1", while zero shows "0", and 1048575 gives 1023.
  EXPECT_EQ(TFileListModel::FileListGetText(node, 3), "1"); // whole KiB, truncated
  // The folder column keeps the trailing separator.
  EXPECT_EQ(TFileListModel::FileListGetText(node, 4), "/win/sys/");
  for (const auto &[size, shown] : {std::pair<std::int64_t, QString>{0, "0"},
                                    {1, "< 1"},
                                    {1023, "< 1"},
                                    {1024, "1"},
                                    {1048575, "1023"}})
    EXPECT_EQ(TFileListModel::FileListGetText(Row("/a.ico", 1, size), 3), shown) << size;
}

// As shown KiB the sizes would read 1024, 1, 10, 1, 8, and compared as text "10" would sort before
// "8". Sorting by bytes puts 9000 before 10240.
TEST(FileListModel, SortsSizeByBytesNotByTheShownKibibytes) {
  TFileListModel model;
  for (std::int64_t size : {1048576, 2000, 10240, 1500, 9000})
    model.Append(Row(QString("/f%1").arg(size), 1, size));
  model.sort(TFileListModel::colSize, Qt::AscendingOrder);
  EXPECT_EQ(Names(model), (QStringList{"f1500", "f2000", "f9000", "f10240", "f1048576"}));
  model.sort(TFileListModel::colSize, Qt::DescendingOrder);
  EXPECT_EQ(Names(model).first(), "f1048576");
}

TEST(FileListModel, KeepsItselfSortedOutsideUpdateModeAndHoldsRowsBackInside) {
  TFileListModel model;
  model.Append(Row("/b.dll"));
  model.Append(Row("/a.dll"));
  EXPECT_EQ(Names(model), (QStringList{"a.dll", "b.dll"}));
  // Inside BeginUpdate, appended rows are counted in TotalCount but not shown by rowCount.
  // EndUpdate shows them and restores the sorted order.
  model.BeginUpdate();
  model.Append(Row("/0.dll"));
  EXPECT_EQ(model.rowCount(), 2); // not shown yet
  EXPECT_EQ(model.TotalCount(), 3);
  model.EndUpdate();
  EXPECT_EQ(Names(model), (QStringList{"0.dll", "a.dll", "b.dll"}));
}

// Rows are sorted, so atl.dll is row 0 and shell32.dll is row 1. "SH" matches case-insensitively
// over its own two characters. "shell32.dllx" is compared only over the 11 characters of the name,
// so it also matches row 1.
TEST(FileListModel, IncrementalSearchComparesTheShorterLength) {
  TFileListModel model;
  model.Append(Row("/sys/atl.dll"));
  model.Append(Row("/sys/shell32.dll"));
  EXPECT_EQ(model.FileListIncrementalSearch("SH"), 1);
  EXPECT_EQ(model.FileListIncrementalSearch("shell32.dllx"), 1);
  EXPECT_EQ(model.FileListIncrementalSearch("x"), -1);
}

TEST(CompareVariants, ComparesByTheKindOfTheFirstValue) {
  // The type of the first value decides the comparison: numbers compare numerically, strings as
  // text.
  EXPECT_EQ(CompareVariants(qlonglong(9000), qlonglong(10240)), -1);
  EXPECT_EQ(CompareVariants(2.5, 2.5), 0);
  EXPECT_EQ(CompareVariants(3, 2), 1);
  EXPECT_EQ(CompareVariants(QString("a"), QString("b")), -1);
}

TEST(FormatElapsedTime, DaysOnlyWhenNeeded) {
  // With the flag set, a zero day field is left out. 90061 s is 86400 + 3600 + 60 + 1, one unit in
  // each field. With the flag clear the days show even when zero.
  EXPECT_EQ(FormatElapsedTime(0, true), "00:00:00");
  EXPECT_EQ(FormatElapsedTime(90061, true), "001 01:01:01");
  EXPECT_EQ(FormatElapsedTime(59, false), "000 00:00:59");
}

} // namespace
} // namespace glyx
