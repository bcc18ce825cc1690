// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/FileListModel.h"

#include "app/CompareVariants.h"
#include "app/DateFormats.h"

#include <algorithm>

namespace glyx {

namespace {

// The name is whatever follows the last '/'. A path with no '/' is all name, while FolderPart then
// gives an empty string.
QString FileNamePart(const QString &Path) {
  return Path.mid(Path.lastIndexOf('/') + 1);
}

QString FolderPart(const QString &Path) {
  return Path.left(Path.lastIndexOf('/') + 1);
}

// Sizes are returned as qlonglong and locations as folder strings, so CompareVariants orders them
// by number and by text. The default case also covers colFilename.
QVariant SortKey(const TFileNode &Node, int Column) {
  switch (Column) {
  case TFileListModel::colIcons:
    return Node.IconCount;
  case TFileListModel::colModified:
    return Node.Modified;
  case TFileListModel::colSize:
    return static_cast<qlonglong>(Node.Size);
  case TFileListModel::colLocation:
    return FolderPart(Node.FilePath);
  default:
    return FileNamePart(Node.FilePath);
  }
}

} // namespace

int TFileListModel::rowCount(const QModelIndex &Parent) const {
  return Parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TFileListModel::columnCount(const QModelIndex &Parent) const {
  return Parent.isValid() ? 0 : ColumnCount;
}

// Rows are checked against the shown rows only, because nodes still in FPending have no row.
QVariant TFileListModel::data(const QModelIndex &Index, int Role) const {
  if (!Index.isValid() || Index.row() >= rowCount())
    return {};
  if (Role == Qt::DisplayRole || Role == Qt::ToolTipRole)
    return FileListGetText(Node(Index.row()), Index.column());
  if (Role == Qt::TextAlignmentRole)
    return int(
        (Index.column() == colIcons || Index.column() == colSize ? Qt::AlignRight : Qt::AlignLeft) |
        Qt::AlignVCenter);
  return {};
}

QVariant TFileListModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  // The captions are indexed by Section, so their order must follow the column constants from
  // colFilename to colLocation.
  static const char *const captions[] = {QT_TR_NOOP("Filename"), QT_TR_NOOP("Icons"),
                                         QT_TR_NOOP("Modified"), QT_TR_NOOP("Size [KB]"),
                                         QT_TR_NOOP("Location")};
  if (Orientation != Qt::Horizontal || Section < 0 || Section >= ColumnCount)
    return {};
  if (Role == Qt::DisplayRole)
    return tr(captions[Section]);
  if (Role == Qt::TextAlignmentRole)
    return int((Section == colIcons || Section == colSize ? Qt::AlignRight : Qt::AlignLeft) |
               Qt::AlignVCenter);
  return {};
}

QString TFileListModel::FileListGetText(const TFileNode &Node, int Column) {
  switch (Column) {
  case colFilename:
    return FileNamePart(Node.FilePath);
  case colIcons:
    return QString::number(Node.IconCount);
  case colModified:
    return FormatModified(Node.Modified);
  // For example, 1536 bytes shows "1", 700 shows "< 1", and 0 shows "0".
  case colSize:
    // Whole kibibytes; a file of a few bytes is no empty file.
    return Node.Size > 0 && Node.Size < 1024 ? QStringLiteral("< 1")
                                             : QString::number(Node.Size >> 10);
  case colLocation:
    return FolderPart(Node.FilePath);
  default:
    return {};
  }
}

int TFileListModel::FileListCompareNodes(const TFileNode &A, const TFileNode &B, int Column) {
  return CompareVariants(SortKey(A, Column), SortKey(B, Column));
}

bool TFileListModel::Before(const TFileNode &A, const TFileNode &B) const {
  const int order = FileListCompareNodes(A, B, FSortColumn);
  // In descending order the comparison is flipped rather than the sort reversed, so equal rows
  // keep their relative order in both directions.
  return FSortOrder == Qt::AscendingOrder ? order < 0 : order > 0;
}

// During an update only the column and order are recorded, and EndUpdate does the sort. An
// out-of-range column changes nothing.
void TFileListModel::sort(int Column, Qt::SortOrder Order) {
  if (Column < 0 || Column >= ColumnCount)
    return;
  FSortColumn = Column;
  FSortOrder = Order;
  if (FUpdating)
    return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Sort a permutation so that persistent indexes (selection, current row) follow their rows.
  std::vector<std::size_t> order(FRows.size());
  for (std::size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [this](std::size_t A, std::size_t B) { return Before(FRows[A], FRows[B]); });
  // newRowOf maps an old row to its new one. For example, rows [C, A, B] sorted ascending give
  // order [1, 2, 0] and newRowOf [2, 0, 1], so an index on old row 0 (C) moves to row 2.
  std::vector<int> newRowOf(order.size());
  std::vector<TFileNode> sorted;
  sorted.reserve(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    newRowOf[order[i]] = static_cast<int>(i);
    sorted.push_back(std::move(FRows[order[i]]));
  }
  FRows = std::move(sorted);
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  for (const QModelIndex &old : before)
    after.push_back(index(newRowOf[static_cast<std::size_t>(old.row())], old.column()));
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Nodes held back during an update are included, after the shown rows, so callers see every node
// added.
std::vector<TFileNode> TFileListModel::Nodes() const {
  std::vector<TFileNode> all = FRows;
  all.insert(all.end(), FPending.begin(), FPending.end());
  return all;
}

// During an update the node is only queued and stays invisible until ShowPending or EndUpdate.
void TFileListModel::Append(TFileNode Node) {
  if (FUpdating) {
    FPending.push_back(std::move(Node));
    return;
  }
  // Outside update mode the list stays sorted: the row goes behind its equals.
  const auto at =
      std::upper_bound(FRows.begin(), FRows.end(), Node,
                       [this](const TFileNode &A, const TFileNode &B) { return Before(A, B); });
  const int row = static_cast<int>(at - FRows.begin());
  beginInsertRows({}, row, row);
  FRows.insert(at, std::move(Node));
  endInsertRows();
}

// After the change the list is sorted again, so the edited row may move. Its persistent indexes
// follow it.
void TFileListModel::SetNode(int Row, TFileNode Node) {
  FRows[static_cast<std::size_t>(Row)] = std::move(Node);
  emit dataChanged(index(Row, 0), index(Row, ColumnCount - 1));
  sort(FSortColumn, FSortOrder);
}

void TFileListModel::Remove(int Row) {
  beginRemoveRows({}, Row, Row);
  FRows.erase(FRows.begin() + Row);
  endRemoveRows();
}

void TFileListModel::Clear() {
  beginResetModel();
  FRows.clear();
  FPending.clear();
  endResetModel();
}

void TFileListModel::BeginUpdate() {
  FUpdating = true;
}

// Pending nodes go after the shown rows in arrival order. The list is left unsorted until a sort
// such as the one in EndUpdate.
void TFileListModel::ShowPending() {
  if (FPending.empty())
    return;
  const int first = static_cast<int>(FRows.size());
  beginInsertRows({}, first, first + static_cast<int>(FPending.size()) - 1);
  FRows.insert(FRows.end(), std::make_move_iterator(FPending.begin()),
               std::make_move_iterator(FPending.end()));
  FPending.clear();
  endInsertRows();
}

// Calling this without a matching BeginUpdate does nothing.
void TFileListModel::EndUpdate() {
  if (!FUpdating)
    return;
  ShowPending();
  FUpdating = false;
  sort(FSortColumn, FSortOrder); // the selection and the current row follow their rows
}

// The first row in display order whose file name matches Text without regard to case is returned.
// Only the shorter of the two lengths is compared, so text "abc" also matches a file named "ab",
// and empty text matches row 0.
int TFileListModel::FileListIncrementalSearch(const QString &Text) const {
  for (int row = 0; row < rowCount(); ++row) {
    const QString name = FileNamePart(Node(row).FilePath);
    const int k = std::min(Text.size(), name.size());
    if (QStringView(Text).left(k).compare(QStringView(name).left(k), Qt::CaseInsensitive) == 0)
      return row;
  }
  return -1;
}

} // namespace glyx
