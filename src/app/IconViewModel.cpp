// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/IconViewModel.h"

#include "components/ThumbnailCache.h"
#include "components/ThumbnailGrid.h"

#include <QFileInfo>

namespace glyx {

int TIconViewModel::rowCount(const QModelIndex &Parent) const {
  // The list is flat: only the invisible root has rows.
  return Parent.isValid() ? 0 : int(FRows.size());
}

QVariant TIconViewModel::data(const QModelIndex &Index, int Role) const {
  // A row at or past the end gives an empty QVariant instead of indexing past FRows.
  if (!Index.isValid() || Index.row() >= rowCount())
    return {};
  const TRow &row = FRows[std::size_t(Index.row())];
  const TFile &file = FFiles[std::size_t(row.File)];
  switch (Role) {
  case Qt::DisplayRole:
    return row.Caption;
  case Qt::ToolTipRole: // the position and name, then the file's path
    // For example, row 3 with the caption Folder gives "[3] Folder" with the file's path on the
    // next line.
    return QString("[%1] %2\n%3").arg(Index.row()).arg(row.Caption, file.Path);
  case TThumbnailGrid::FileRole:
    return file.Path;
  case TThumbnailGrid::IconIndexRole:
    return row.IconIndex;
  case TThumbnailGrid::StampRole:
    return file.Stamp;
  case TThumbnailGrid::SelectedRole:
    return row.Selected;
  default:
    return {};
  }
}

TViewIcon TIconViewModel::Icon(int Row) const {
  const TRow &row = FRows[std::size_t(Row)];
  return {FFiles[std::size_t(row.File)].Path, row.IconIndex, row.Caption};
}

const QString &TIconViewModel::FileOf(int Row) const {
  return FFiles[std::size_t(FRows[std::size_t(Row)].File)].Path;
}

const QString &TIconViewModel::FileNameOf(int Row) const {
  return FFiles[std::size_t(FRows[std::size_t(Row)].File)].Name;
}

int TIconViewModel::FileEntry(const QString &Path) {
  // An entry is reused only when both the path and the stamp match. A file rewritten since it was
  // shown gets a new entry, and the old entry stays for the rows that still point to it.
  const qint64 stamp = FileStamp(Path);
  for (std::size_t i = 0; i < FFiles.size(); ++i)
    if (FFiles[i].Path == Path && FFiles[i].Stamp == stamp)
      return int(i);
  FFiles.push_back({Path, QFileInfo(Path).fileName(), stamp});
  return int(FFiles.size() - 1);
}

void TIconViewModel::Append(const QString &File,
                            const std::vector<std::pair<int, QString>> &Icons) {
  if (Icons.empty())
    return;
  const int file = FileEntry(File);
  // The rows go at the end: with 5 rows and 3 icons they become rows 5 to 7. The early return for
  // no icons avoids an insert whose last row comes before its first.
  beginInsertRows({}, rowCount(), rowCount() + int(Icons.size()) - 1);
  FRows.reserve(FRows.size() + Icons.size());
  for (const auto &[index, caption] : Icons)
    FRows.push_back({file, index, caption, false});
  endInsertRows();
}

void TIconViewModel::Remove(const std::vector<bool> &Rows) {
  // A reset is used instead of removal signals because the removed rows need not be contiguous.
  beginResetModel();
  std::size_t kept = 0;
  // The rows are compacted in place and keep their order. Rows past the end of Rows are kept, and
  // FFiles is never pruned here.
  for (std::size_t row = 0; row < FRows.size(); ++row)
    if (row >= Rows.size() || !Rows[row])
      FRows[kept++] = std::move(FRows[row]);
  FRows.resize(kept);
  endResetModel();
}

void TIconViewModel::Clear() {
  beginResetModel();
  FRows.clear();
  FFiles.clear();
  endResetModel();
}

void TIconViewModel::SetIconIndex(int Row, int IconIndex) {
  TRow &row = FRows[std::size_t(Row)];
  row.IconIndex = IconIndex;
  // The file changed: its thumbnails are made from its new state.
  row.File = FileEntry(FFiles[std::size_t(row.File)].Path);
  emit dataChanged(index(Row), index(Row));
}

void TIconViewModel::SetSelected(int Row, bool Value) {
  // An unchanged flag emits nothing.
  if (FRows[std::size_t(Row)].Selected == Value)
    return;
  FRows[std::size_t(Row)].Selected = Value;
  emit dataChanged(index(Row), index(Row));
}

} // namespace glyx
