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

private:
  TFileListModel *FModel;
  QString FSearchText;
  QElapsedTimer FSinceLastKey;
};

} // namespace glyx
