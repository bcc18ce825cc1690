// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The file list's view: a flat, sortable, multi-selection list whose incremental search matches
// the typed text against the start of the file names.
#include <QElapsedTimer>
#include <QTreeView>

namespace glyx {

class TFileListModel;

class TFileListView : public QTreeView {
  Q_OBJECT
public:
  TFileListView(TFileListModel *Model, QWidget *Parent = nullptr);
  void keyboardSearch(const QString &Search) override;
  // Columns that suit the list's width: in a narrow list the file name gives way first, so that
  // every column shows; when names are cut, the file name takes the room that the last column's
  // folders leave free.
  void FitColumns();

private:
  TFileListModel *FModel;
  QString FSearchText;
  QElapsedTimer FSinceLastKey;
};

} // namespace glyx
