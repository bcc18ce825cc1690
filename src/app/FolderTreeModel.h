// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The folders of the folder tree: a few top-level folders (the user's home, the file system's
// root, the mounted volumes), each with its subfolders, listed when the tree first shows them.
// Hidden folders are left out unless the user navigates into one. Folders are listed, and
// whether a listed folder has subfolders of its own is found out, by a small pool of threads
// that ends with the model, so that only folders with subfolders show an expand arrow and a slow
// or dead mount never blocks the window.
#include <QAbstractItemModel>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace glyx {

class TWorkerPool;

struct TFolderRoot {
  QString Caption;
  QString Path;
};

class TFolderTreeModel : public QAbstractItemModel {
  Q_OBJECT
public:
  explicit TFolderTreeModel(std::vector<TFolderRoot> Roots, QObject *Parent = nullptr);
  ~TFolderTreeModel() override;

  // Adds top-level folders after those there (folders found later, such as Wine prefixes).
  void AddRoots(std::vector<TFolderRoot> Roots);
  // The index of an existing folder, below the top-level folder that holds it most closely,
  // with the folders on the way listed (in the background); invalid for a path that is no
  // folder. KnownFolder: the caller found it to be a folder already, so the disk is not asked.
  QModelIndex IndexOf(const QString &Path, bool KnownFolder = false);
  // Finds out in the background whether Path is a folder and tells Checked on this thread (never
  // once the model is gone).
  void CheckFolder(const QString &Path, std::function<void(bool IsFolder)> Checked);
  QString FilePath(const QModelIndex &Index) const;
  // Lists the folder's subfolders again.
  void Refresh(const QModelIndex &Index);
  // Whether background listings or checks for subfolders are still out.
  bool Checking() const { return FJobsRunning > 0; }

  QModelIndex index(int Row, int Column, const QModelIndex &Parent = {}) const override;
  QModelIndex parent(const QModelIndex &Index) const override;
  int rowCount(const QModelIndex &Parent = {}) const override;
  int columnCount(const QModelIndex &Parent = {}) const override;
  QVariant data(const QModelIndex &Index, int Role) const override;
  bool hasChildren(const QModelIndex &Parent = {}) const override;
  bool canFetchMore(const QModelIndex &Parent) const override;
  void fetchMore(const QModelIndex &Parent) override;

private:
  struct TNode;
  struct TInbox;

  TNode *NodeOf(const QModelIndex &Index) const;
  QModelIndex IndexOfNode(const TNode *Node) const;
  // Lists the node's subfolders (once) in the background, then checks theirs.
  void List(TNode *Node);
  // The node's listing arrived: its subfolders join the ones it has.
  void Listed(TNode *Node, const QStringList &Names);
  void CheckSubfolders(const std::vector<TNode *> &Nodes);
  void DeliverResults();
  TNode *Find(const QString &Path) const;

  std::vector<std::unique_ptr<TNode>> FRoots;
  std::shared_ptr<TInbox> FInbox; // shared with the background jobs
  std::unique_ptr<TWorkerPool> FPool;
  int FJobsRunning = 0;
};

} // namespace glyx
