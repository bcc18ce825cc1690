// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/FileListView.h"

#include "app/FileListModel.h"

#include <QApplication>
#include <QHeaderView>

#include <algorithm>

namespace glyx {

namespace {

// Room a header section needs beside its title: the style's margins on both sides.
constexpr int HeaderTextMargin = 12;

} // namespace

TFileListView::TFileListView(TFileListModel *Model, QWidget *Parent)
    : QTreeView(Parent), FModel(Model) {
  setModel(Model);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setSortingEnabled(true);
  header()->setFixedHeight(17);
  header()->setSectionsMovable(true);
  header()->setSortIndicatorShown(true);
  header()->setStretchLastSection(true);
  // Design widths; "Modified" grows when the desktop's font needs more room for a date, and a
  // column whose translated title is longer grows to show it whole.
  const int modified =
      fontMetrics().horizontalAdvance(TFileListModel::FileListGetText({"", 1, 46000.99, 0}, 2)) +
      30;
  const int widths[] = {300, 75, std::max(120, modified), 75, 65};
  for (int column = 0; column < 5; ++column) {
    const QString title = Model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    setColumnWidth(column,
                   std::max(widths[column],
                            header()->fontMetrics().horizontalAdvance(title) + HeaderTextMargin));
  }
  sortByColumn(0, Qt::AscendingOrder);
}

void TFileListView::FitColumns() {
  constexpr int nameColumn = 0, lastColumn = 4, leastLast = 65;
  const int room = viewport()->width();
  int middle = 0; // the columns between the name and the folder
  for (int column = nameColumn + 1; column < lastColumn; ++column)
    middle += columnWidth(column);
  const QString title = model()->headerData(nameColumn, Qt::Horizontal).toString();
  const int least = header()->fontMetrics().horizontalAdvance(title) + 40; // title and sort sign
  int name = columnWidth(nameColumn);
  if (name + middle + leastLast > room) // narrow: the name gives way
    name = std::max(least, room - middle - leastLast);
  const int wanted = std::max(sizeHintForColumn(nameColumn), least);
  const int folders = std::max(leastLast, sizeHintForColumn(lastColumn));
  if (wanted > name) // names are cut: take what the folders leave free
    name += std::clamp(room - middle - folders - name, 0, wanted - name);
  setColumnWidth(nameColumn, name);
}

void TFileListView::keyboardSearch(const QString &Search) {
  // A pause longer than the platform's interval starts a new text.
  if (!FSinceLastKey.isValid() || FSinceLastKey.elapsed() > QApplication::keyboardInputInterval())
    FSearchText.clear();
  FSinceLastKey.start();
  FSearchText += Search;
  const int row = FModel->FileListIncrementalSearch(FSearchText);
  if (row < 0)
    return;
  const QModelIndex index = FModel->index(row, 0);
  setCurrentIndex(index);
  scrollTo(index);
}

} // namespace glyx
