// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The rows of the file list: one TFileNode each, five columns, kept sorted by the chosen column.
// In update mode (during a search) new rows are held back until ShowPending shows them, in the
// order added, at the end of the list; they take their sorted places when the update ends.
#include "app/FileNode.h"

#include <QAbstractTableModel>

#include <vector>

namespace glyx {

class TFileListModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Column { colFilename, colIcons, colModified, colSize, colLocation, ColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex &Parent = {}) const override;
  int columnCount(const QModelIndex &Parent = {}) const override;
  QVariant data(const QModelIndex &Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  void sort(int Column, Qt::SortOrder Order) override;

  // Rows including those held back in update mode.
  int TotalCount() const { return static_cast<int>(FRows.size() + FPending.size()); }
  const TFileNode &Node(int Row) const { return FRows[static_cast<std::size_t>(Row)]; }
  // All rows in list order (shown rows, then those held back).
  std::vector<TFileNode> Nodes() const;

  void Append(TFileNode Node);
  // A shown row's file changed: the row takes the new record and the list stays sorted.
  void SetNode(int Row, TFileNode Node);
  void Remove(int Row);
  void Clear();
  void BeginUpdate();
  void ShowPending();
  void EndUpdate();
  bool Updating() const { return FUpdating; }

  // The texts of a row as the list shows them.
  static QString FileListGetText(const TFileNode &Node, int Column);
  // The sort order of two rows for a column: -1, 0 or 1.
  static int FileListCompareNodes(const TFileNode &A, const TFileNode &B, int Column);
  // The first shown row whose file name matches the typed text, or -1.
  int FileListIncrementalSearch(const QString &Text) const;

  int SortColumn() const { return FSortColumn; }
  Qt::SortOrder SortOrder() const { return FSortOrder; }

private:
  bool Before(const TFileNode &A, const TFileNode &B) const;

  std::vector<TFileNode> FRows;
  std::vector<TFileNode> FPending;
  bool FUpdating = false;
  int FSortColumn = colFilename;
  Qt::SortOrder FSortOrder = Qt::AscendingOrder;
};

} // namespace glyx
