// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's file list: the files with icons, found by listing a folder, by a search, or given
// on the command line or dropped, with the popup of the list. Listing, searching and counting run
// on a worker thread (TSearchRun); the list takes their rows in batches and never waits for a
// disk.
#include "app/FileListModel.h"
#include "app/ReasonList.h"
#include "app/SearchOptions.h"
#include "platform/findfile/SearchTargets.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class QWidget;

namespace glyx {

class TFileListView;
class TSearchRun;
struct TSearchBatch;
struct TSearchRequest;
struct TSharedNames;
struct TThemeColors;

// What the list is to show: the files of one folder (Options.Folder, without its subfolders), a
// search (Options), or given files added to the list (the command line) or in place of it
// (dropped files).
struct TListRequest {
  enum TKind { lkFolder, lkSearch, lkAddFiles, lkReplaceFiles };
  TKind Kind = lkFolder;
  TSearchOptions Options;
  QStringList Files;
};

class TFileListPanel : public QObject {
  Q_OBJECT
public:
  // The list is made a child of Parent (the splitter it sits in).
  explicit TFileListPanel(QWidget *Parent);
  ~TFileListPanel() override;

  TFileListView *FileList() const { return FList; }
  TFileListModel &FileListModel() { return *FModel; }
  // The popup: "Add to view", the commands' menus, "Refresh". It shows on a list with rows.
  QMenu *FileListPopup() const { return FPopup; }
  QAction *pmViewSelected() const { return FViewSelected; } // tag 0
  QAction *pmViewAll() const { return FViewAll; }           // tag 1
  // Adds a command's menu, or its items, above "Refresh".
  void AddCommandMenu(QMenu *Menu);
  void AddCommandActions(const QList<QAction *> &Actions);
  // The icons of all listed files.
  int IconCountTotal() const { return FIconCount; }

  // The one way to fill the list: gives up the listing or search that runs (its late results
  // are dropped) and starts this one; returns at once. A given file that is not listed is named
  // in the status bar with its reason.
  void List(const TListRequest &Request);
  // Whether a listing or search runs, and what it lists.
  bool Searching() const { return FRun != nullptr; }
  const TListRequest &Running() const { return FRequest; }
  // Stops the running listing or search at once; its end steps run ("Search cancelled").
  void CancelSearch();
  // Folders a search does not enter unless it starts inside them (tests point it elsewhere).
  std::vector<std::string> SkippedFolders = PseudoFileSystemFolders;
  // Called on the worker thread with each folder before it is read: tests stand in a slow or
  // hung disk here.
  std::function<void(const std::string &Folder)> OnReadFolder;
  // The rows in list order, all or the selected ones.
  std::vector<TFileNode> Rows(bool OnlySelected) const;
  std::optional<TFileNode> CurrentRow() const;
  // The rows of a file that changed on disk count its icons again; a row whose file no longer
  // holds icons (or is gone) leaves the list. A file with icons new in the listed folder (a
  // library saved there) joins it.
  void RecountFile(const QString &FileName);

  void ApplyTheme(const TThemeColors &Colors);

signals:
  // The current row changed (Node: nullptr when there is none).
  void CurrentChanged(const TFileNode *Node);
  // "Add to view" (Sender: one of its items) and "Refresh".
  void ViewRequested(const QAction *Sender);
  void RefreshRequested();
  void StatusChanged(const QString &Text);
  // A status about files that were not listed, with the list of them and their reasons.
  void StatusListChanged(const QString &Text, const TReasonList &List);
  void WorkingSetChanged();
  // A listing, search or listing of given files starts or ends (also when cancelled).
  void RunningChanged(bool Running);
  // A listing or search starts; it is about to end (rows counted, before the list is sorted);
  // it has ended.
  void SearchStarted();
  void SearchEnding();
  void SearchEnded();

private:
  void BuildPopup();
  // Whether the list shows the listing of FileName's folder, done, and FileName would be in it.
  bool ShowsFolderOf(const QString &FileName) const;
  void AddNewFile(const QString &FileName);
  TSearchRequest RequestFor(const TListRequest &Request) const;
  // Gives up the run without its end steps (another one takes its place).
  void AbandonRun();
  // "Files: %d    Icons: %d", then the suffix.
  QString FilesStatus(const QString &Suffix = {}) const;
  void ShowFilesStatus(const QString &Suffix = {});
  void FocusFirstRowAndShow();

  void FindFileSearchBegin();
  // A batch of the running listing or search arrived (batches of runs given up are dropped).
  void FindFileFileMatch(TSearchBatch &Batch);
  void FindFileSearchFinish(bool Cancelled);
  // The end of a listing of given files.
  void GivenFilesFinish();
  // Rows and progress show a few times a second while a run goes on.
  void ShowSearchProgress();

  TFileListModel *FModel = nullptr;
  TFileListView *FList = nullptr;
  QMenu *FPopup = nullptr;
  QAction *FViewSelected = nullptr;
  QAction *FViewAll = nullptr;
  QAction *FRefresh = nullptr;
  QTimer *FProgressTimer = nullptr;
  int FIconCount = 0;
  TListRequest FRequest; // of the run that goes on, or went on last
  std::uint64_t FSearchStartTicks = 0;
  std::shared_ptr<TSharedNames> FExaminedNames; // names the searches have examined
  // The run that goes on, its number (batches of earlier ones are dropped) and its progress.
  std::unique_ptr<TSearchRun> FRun;
  std::uint64_t FGeneration = 0;
  std::int64_t FExamined = 0;
  QString FFolder;
  int FUnreadable = 0;
  QStringList FUnreadableFiles;
  std::vector<std::pair<QString, QString>> FNotShown; // given files: path and reason
};

} // namespace glyx
