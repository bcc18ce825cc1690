// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The icons the icon view holds, one row per icon in view order, and which of them are selected.
// A row names its file, its position in the file and its caption; the files are kept once, with
// the stamp of their state when they were shown, so that a rewritten file's thumbnails are made
// anew.
#include <QAbstractListModel>
#include <QString>

#include <vector>

namespace glyx {

// One icon of the view.
struct TViewIcon {
  QString ModuleName; // the file that holds it
  int IconIndex = 0;  // its position in the file
  QString Caption;
  friend bool operator==(const TViewIcon &, const TViewIcon &) = default;
};

class TIconViewModel : public QAbstractListModel {
  Q_OBJECT
public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex &Parent = {}) const override;
  QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;

  TViewIcon Icon(int Row) const;
  const QString &FileOf(int Row) const;
  // The file name part of the row's file ("shell32.dll").
  const QString &FileNameOf(int Row) const;
  const QString &CaptionOf(int Row) const { return FRows[std::size_t(Row)].Caption; }
  int IconIndexOf(int Row) const { return FRows[std::size_t(Row)].IconIndex; }

  // Appends icons of File: their positions in the file and captions, in view order.
  void Append(const QString &File, const std::vector<std::pair<int, QString>> &Icons);
  // Takes out the rows whose flag is set (Rows holds one flag per row).
  void Remove(const std::vector<bool> &Rows);
  void Clear();
  // The icon of a row moved within its file (the file lost icons before it).
  void SetIconIndex(int Row, int IconIndex);

  bool Selected(int Row) const { return FRows[std::size_t(Row)].Selected; }
  void SetSelected(int Row, bool Value);
  // Sets every row's flag from Select(row); one change for the whole view.
  template <typename Rule> void SelectWhere(Rule Select) {
    for (std::size_t row = 0; row < FRows.size(); ++row)
      FRows[row].Selected = Select(int(row));
    if (!FRows.empty())
      emit dataChanged(index(0), index(rowCount() - 1));
  }

private:
  struct TFile {
    QString Path;
    QString Name;
    qint64 Stamp = 0;
  };
  struct TRow {
    int File = 0;
    int IconIndex = 0;
    QString Caption;
    bool Selected = false;
  };
  // The file's entry for its present state.
  int FileEntry(const QString &Path);

  std::vector<TFile> FFiles;
  std::vector<TRow> FRows;
};

} // namespace glyx
