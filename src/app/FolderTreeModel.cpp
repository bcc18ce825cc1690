// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/FolderTreeModel.h"

#include "platform/rtl/WorkerPool.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QIcon>
#include <QStyle>

#include <algorithm>
#include <mutex>
#include <utility>

namespace glyx {

namespace {

// Holds the folder tree's nodes in memory and fills them lazily through a small worker pool, so
// the view never waits on the disk. Listings and subfolder checks run on workers and leave their
// results in a shared inbox. The inbox queues at most one DeliverResults call at a time, and that
// call applies everything gathered since on the model's thread. Each node keeps its Row in step
// with its place among its siblings, because the indexes the model hands out are built from it.
// IndexOf also makes the way down to a folder at once, ahead of the listings, and a listing that
// arrives later merges its names around the nodes already made.
constexpr QDir::Filters VisibleFolders = QDir::Dirs | QDir::NoDotAndDotDot;

bool HasSubfolders(const QString &Path) {
  return QDirIterator(Path, VisibleFolders).hasNext();
}

// Whether Path is Folder or lies below it.
bool Within(const QString &Path, const QString &Folder) {
  // The "/" root holds every path; otherwise the next character must be a slash, so "/media/usb2"
  // is not within "/media/usb".
  return Path == Folder || Folder == "/" ||
         (Path.startsWith(Folder) && Path.size() > Folder.size() && Path[Folder.size()] == '/');
}

bool NameBefore(const QString &A, const QString &B) {
  // Case-insensitive order with a case-sensitive tie-break: "Apple" sorts before "apple", and both
  // sort before "banana".
  const int order = A.compare(B, Qt::CaseInsensitive);
  return order != 0 ? order < 0 : A < B;
}

} // namespace

struct TFolderTreeModel::TNode {
  QString Caption; // shown: the folder's name, or a top-level folder's caption
  QString Path;    // absolute and clean
  TNode *Parent = nullptr;
  // Must match the node's index in its parent's Children, or in FRoots for a root, since
  // createIndex uses it.
  int Row = 0;
  std::vector<std::unique_ptr<TNode>> Children;
  bool Listed = false;
  bool Reading = false; // its listing runs in the background
  // Unknown still shows an expand arrow (see hasChildren) until a check or a listing decides.
  enum { sfUnknown, sfYes, sfNo } Subfolders = sfUnknown;

  static std::unique_ptr<TNode> Subfolder(TNode *Parent, const QString &Name) {
    auto node = std::make_unique<TNode>();
    node->Caption = Name;
    // Keeps paths clean under the root: "/" with "usr" gives "/usr", and "/opt" with "lib" gives
    // "/opt/lib".
    node->Path = Parent->Path == "/" ? "/" + Name : Parent->Path + "/" + Name;
    node->Parent = Parent;
    return node;
  }
};

// Where the background listings and checks leave their results. The model reads them on its own
// thread; a job stuck on a dead mount may outlive it.
struct TFolderTreeModel::TInbox {
  std::mutex Lock;
  TFolderTreeModel *Model = nullptr; // none once the model is gone
  std::vector<std::pair<QString, QStringList>> Listings;
  std::vector<std::pair<QString, bool>> Checks;
  // Set when a delivery is queued and cleared by DeliverResults, so results from many jobs share
  // one queued call.
  bool DeliveryPosted = false;

  // On a worker: queues the delivery unless one is queued (the lock is held).
  void PostDelivery() {
    // The queued call is tied to the model, so Qt drops it if the model is destroyed before it
    // runs.
    if (Model && !std::exchange(DeliveryPosted, true))
      QMetaObject::invokeMethod(
          Model, [Model = Model] { Model->DeliverResults(); }, Qt::QueuedConnection);
  }
};

// Folders are read by at most this many threads at once.
constexpr unsigned FolderReaders = 2;

TFolderTreeModel::TFolderTreeModel(std::vector<TFolderRoot> Roots, QObject *Parent)
    : QAbstractItemModel(Parent), FInbox(std::make_shared<TInbox>()),
      FPool(std::make_unique<TWorkerPool>(FolderReaders)) {
  // Set before AddRoots so the first subfolder checks can post their delivery.
  FInbox->Model = this;
  AddRoots(std::move(Roots));
}

void TFolderTreeModel::AddRoots(std::vector<TFolderRoot> Roots) {
  if (Roots.empty())
    return;
  const int first = static_cast<int>(FRoots.size());
  // Roots are only ever appended after the existing ones, so earlier rows keep their numbers.
  beginInsertRows({}, first, first + static_cast<int>(Roots.size()) - 1);
  std::vector<TNode *> added;
  for (TFolderRoot &root : Roots) {
    auto node = std::make_unique<TNode>();
    node->Caption = std::move(root.Caption);
    node->Path = QDir::cleanPath(root.Path);
    node->Row = static_cast<int>(FRoots.size());
    added.push_back(node.get());
    FRoots.push_back(std::move(node));
  }
  endInsertRows();
  CheckSubfolders(added);
}

TFolderTreeModel::~TFolderTreeModel() {
  {
    const std::lock_guard lock(FInbox->Lock);
    // Cleared under the lock before the pool is reset, so a finishing job can no longer queue a
    // call to this model.
    FInbox->Model = nullptr;
  }
  FPool.reset(); // before the model's other members: its jobs end here or are left behind
}

TFolderTreeModel::TNode *TFolderTreeModel::NodeOf(const QModelIndex &Index) const {
  return Index.isValid() ? static_cast<TNode *>(Index.internalPointer()) : nullptr;
}

QModelIndex TFolderTreeModel::IndexOfNode(const TNode *Node) const {
  return Node ? createIndex(Node->Row, 0, Node) : QModelIndex();
}

QModelIndex TFolderTreeModel::index(int Row, int Column, const QModelIndex &Parent) const {
  const TNode *parent = NodeOf(Parent);
  // A null parent means the top level, so invalid indexes address FRoots.
  const auto &nodes = parent ? parent->Children : FRoots;
  if (Column != 0 || Row < 0 || Row >= static_cast<int>(nodes.size()))
    return {};
  return createIndex(Row, 0, nodes[static_cast<std::size_t>(Row)].get());
}

QModelIndex TFolderTreeModel::parent(const QModelIndex &Index) const {
  const TNode *node = NodeOf(Index);
  return node ? IndexOfNode(node->Parent) : QModelIndex();
}

int TFolderTreeModel::rowCount(const QModelIndex &Parent) const {
  // Only column 0 has children.
  if (Parent.column() > 0)
    return 0;
  const TNode *parent = NodeOf(Parent);
  return static_cast<int>(parent ? parent->Children.size() : FRoots.size());
}

int TFolderTreeModel::columnCount(const QModelIndex &) const {
  return 1;
}

QVariant TFolderTreeModel::data(const QModelIndex &Index, int Role) const {
  const TNode *node = NodeOf(Index);
  if (!node)
    return {};
  switch (Role) {
  case Qt::DisplayRole:
    return node->Caption;
  case Qt::ToolTipRole:
    // Only top-level folders show their path as a tooltip.
    return node->Parent ? QVariant() : QVariant(node->Path);
  case Qt::DecorationRole: {
    // The desktop's icon theme draws them sharp at every scale; the style's pictures stand in
    // where it has none.
    QStyle::StandardPixmap icon = QStyle::SP_DirIcon;
    const char *themed = "folder";
    if (!node->Parent) {
      const bool home = node->Path == QDir::homePath();
      icon = home ? QStyle::SP_DirHomeIcon : QStyle::SP_DriveHDIcon;
      themed = home ? "user-home" : "drive-harddisk";
    }
    return QIcon::fromTheme(themed, QApplication::style()->standardIcon(icon));
  }
  default:
    return {};
  }
}

bool TFolderTreeModel::hasChildren(const QModelIndex &Parent) const {
  const TNode *node = NodeOf(Parent);
  if (!node)
    return !FRoots.empty();
  // Once listed the real children decide; before that, only a check that found no subfolders hides
  // the arrow.
  return node->Listed ? !node->Children.empty() : node->Subfolders != TNode::sfNo;
}

bool TFolderTreeModel::canFetchMore(const QModelIndex &Parent) const {
  const TNode *node = NodeOf(Parent);
  return node && !node->Listed && !node->Reading && node->Subfolders != TNode::sfNo;
}

void TFolderTreeModel::fetchMore(const QModelIndex &Parent) {
  if (TNode *node = NodeOf(Parent))
    List(node);
}

void TFolderTreeModel::List(TNode *Node) {
  // Prevents a second job for a node that is already listed or still being read.
  if (Node->Listed || Node->Reading)
    return;
  Node->Reading = true;
  // Counts the job until DeliverResults takes its result.
  ++FJobsRunning;
  FPool->Post([Inbox = FInbox, Path = Node->Path] {
    QStringList names = QDir(Path).entryList(VisibleFolders, QDir::Name | QDir::IgnoreCase);
    const std::lock_guard lock(Inbox->Lock);
    Inbox->Listings.emplace_back(Path, std::move(names));
    Inbox->PostDelivery();
  });
}

void TFolderTreeModel::Listed(TNode *Node, const QStringList &Names) {
  Node->Reading = false;
  Node->Listed = true;
  std::vector<TNode *> added;
  auto &children = Node->Children;
  // A node that is still empty takes all names in one insertion; they arrive sorted by name
  // without case.
  if (children.empty() && !Names.isEmpty()) {
    beginInsertRows(IndexOfNode(Node), 0, static_cast<int>(Names.size()) - 1);
    for (const QString &name : Names) {
      auto child = TNode::Subfolder(Node, name);
      child->Row = static_cast<int>(children.size());
      added.push_back(child.get());
      children.push_back(std::move(child));
    }
    endInsertRows();
  }
  // Folders the user went to while the listing ran are there already; the others join them.
  for (const QString &name : Names) {
    // The first child not ordered before the name is where it belongs, or the child that already
    // has it.
    const auto at = std::find_if(children.begin(), children.end(), [&](const auto &Child) {
      return !NameBefore(Child->Caption, name);
    });
    if (at != children.end() && (*at)->Caption == name)
      continue;
    const int row = static_cast<int>(at - children.begin());
    beginInsertRows(IndexOfNode(Node), row, row);
    added.push_back(children.insert(at, TNode::Subfolder(Node, name))->get());
    // Every sibling from the insertion point on moves down a row.
    for (int i = row; i < static_cast<int>(children.size()); ++i)
      children[static_cast<std::size_t>(i)]->Row = i;
    endInsertRows();
  }
  // A listing never removes nodes, so a folder made earlier by IndexOf stays even if the listing
  // lacks it.
  Node->Subfolders = children.empty() ? TNode::sfNo : TNode::sfYes;
  if (children.empty()) {
    const QModelIndex index = IndexOfNode(Node);
    // Tells the view to ask hasChildren again, which is now false.
    emit dataChanged(index, index); // its arrow goes
  }
  CheckSubfolders(added);
}

void TFolderTreeModel::CheckSubfolders(const std::vector<TNode *> &Nodes) {
  if (Nodes.empty())
    return;
  QStringList paths;
  for (const TNode *node : Nodes)
    paths << node->Path;
  FJobsRunning += static_cast<int>(paths.size());
  // One job checks the whole batch in order, handing over each answer as soon as it has it.
  FPool->Post([Inbox = FInbox, Paths = std::move(paths)] {
    for (const QString &path : Paths) {
      const bool has = HasSubfolders(path);
      const std::lock_guard lock(Inbox->Lock);
      Inbox->Checks.emplace_back(path, has);
      Inbox->PostDelivery();
    }
  });
}

void TFolderTreeModel::DeliverResults() {
  std::vector<std::pair<QString, QStringList>> listings;
  std::vector<std::pair<QString, bool>> checks;
  {
    const std::lock_guard lock(FInbox->Lock);
    listings.swap(FInbox->Listings);
    checks.swap(FInbox->Checks);
    FInbox->DeliveryPosted = false;
  }
  for (const auto &[path, names] : listings)
    if (TNode *node = Find(path); node && node->Reading)
      Listed(node, names);
  bool arrowsChanged = false;
  for (const auto &[path, has] : checks) {
    TNode *node = Find(path);
    // A listed node's children already decide its arrow.
    if (!node || node->Listed)
      continue;
    node->Subfolders = has ? TNode::sfYes : TNode::sfNo;
    // Only a "no" changes the view, since unknown already shows an arrow.
    arrowsChanged = arrowsChanged || !has;
  }
  if (arrowsChanged) {
    // The view asks each folder again whether it shows an expand arrow.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
  }
  // Dropped results are counted off too, as they came from counted jobs.
  FJobsRunning -= static_cast<int>(listings.size() + checks.size());
}

TFolderTreeModel::TNode *TFolderTreeModel::Find(const QString &Path) const {
  // Roots are tried in their order, and the first one that leads down to an existing node wins.
  for (const auto &root : FRoots) {
    if (!Within(Path, root->Path))
      continue;
    TNode *node = root.get();
    // For the "/" root and "/usr/lib" this yields "usr" and "lib".
    const QStringList names = Path.mid(root->Path.size()).split('/', Qt::SkipEmptyParts);
    for (const QString &name : names) {
      const auto child = std::find_if(node->Children.begin(), node->Children.end(),
                                      [&](const auto &Child) { return Child->Caption == name; });
      if (child == node->Children.end()) {
        node = nullptr;
        break;
      }
      node = child->get();
    }
    if (node)
      return node;
  }
  return nullptr;
}

QModelIndex TFolderTreeModel::IndexOf(const QString &Path, bool KnownFolder) {
  // KnownFolder skips the disk check for a path the caller has already confirmed; an empty path
  // never gives an index.
  if (Path.isEmpty() || (!KnownFolder && !QFileInfo(Path).isDir()))
    return {};
  // A relative path is taken against the process's current directory.
  const QString clean =
      QDir::cleanPath(QDir::isAbsolutePath(Path) ? Path : QDir().absoluteFilePath(Path));
  // The top-level folder that holds it most closely: a path in the home folder shows there.
  TNode *node = nullptr;
  // With the roots Home and "/", a path under home is reached through Home because that root's
  // path is longer.
  for (const auto &root : FRoots)
    if (Within(clean, root->Path) && (!node || root->Path.size() > node->Path.size()))
      node = root.get();
  if (!node)
    return {};
  for (const QString &name : clean.mid(node->Path.size()).split('/', Qt::SkipEmptyParts)) {
    List(node); // in the background; the way down is made now
    auto &children = node->Children;
    auto child = std::find_if(children.begin(), children.end(),
                              [&](const auto &Child) { return Child->Caption == name; });
    if (child == children.end()) {
      // Not listed yet, or a hidden folder the user went to: it joins the list at its place.
      const auto at = std::find_if(children.begin(), children.end(), [&](const auto &Child) {
        // The first child ordered after the name; inserting there keeps the siblings sorted.
        return NameBefore(name, Child->Caption);
      });
      const int row = static_cast<int>(at - children.begin());
      beginInsertRows(IndexOfNode(node), row, row);
      child = children.insert(at, TNode::Subfolder(node, name));
      for (int i = row; i < static_cast<int>(children.size()); ++i)
        children[static_cast<std::size_t>(i)]->Row = i;
      endInsertRows();
      // The new node gets its own check, as no listing of its parent may have covered it.
      CheckSubfolders({child->get()});
    }
    node = child->get();
  }
  return IndexOfNode(node);
}

void TFolderTreeModel::CheckFolder(const QString &Path,
                                   std::function<void(bool IsFolder)> Checked) {
  // The callback runs on the model's thread with the model as context, so it is not called once
  // the model is gone.
  FPool->Post([Inbox = FInbox, Path, Checked = std::move(Checked)] {
    const bool isFolder = QFileInfo(Path).isDir();
    const std::lock_guard lock(Inbox->Lock);
    if (Inbox->Model)
      QMetaObject::invokeMethod(
          Inbox->Model, [Checked, isFolder] { Checked(isFolder); }, Qt::QueuedConnection);
  });
}

QString TFolderTreeModel::FilePath(const QModelIndex &Index) const {
  const TNode *node = NodeOf(Index);
  // Gives "" for an invalid index.
  return node ? node->Path : QString();
}

void TFolderTreeModel::Refresh(const QModelIndex &Index) {
  TNode *node = NodeOf(Index);
  if (!node)
    return;
  // beginRemoveRows needs a non-empty range, so a node with no children skips it.
  if (!node->Children.empty()) {
    beginRemoveRows(Index, 0, static_cast<int>(node->Children.size()) - 1);
    node->Children.clear();
    endRemoveRows();
  }
  node->Listed = false;
  // Cleared so that List posts a fresh job instead of returning early.
  node->Reading = false; // read again, whatever a listing still out brings
  node->Subfolders = TNode::sfUnknown;
  List(node);
}

} // namespace glyx
