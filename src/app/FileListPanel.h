// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's file list: the files with icons, found by listing a folder, by a search, or given
// on the command line or dropped, with the popup of the list. It owns the file-search component
// and counts the icons of the files it lists.
#include "app/FileListModel.h"
#include "app/ReasonList.h"
#include "platform/findfile/ExaminedNames.h"
#include "platform/findfile/SearchTargets.h"

#include <QObject>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace glyx {

class TFileListView;
class TFindFile;
struct TFileDetails;
struct TSearchOptions;
struct TSearchRun;
struct TThemeColors;

class TFileListPanel : public QObject {
  Q_OBJECT
public:
  // The list is made a child of Parent (the splitter it sits in).
  explicit TFileListPanel(QWidget *Parent);
  ~TFileListPanel() override;

  TFileListView *FileList() const { return FList; }
  TFileListModel &FileListModel() { return *FModel; }
  TFindFile &FindFile() { return *FFindFile; }
  // The popup: "Add to view", the commands' menus, "Refresh". It shows on a list with rows.
  QMenu *FileListPopup() const { return FPopup; }
  QAction *pmViewSelected() const { return FViewSelected; } // tag 0
  QAction *pmViewAll() const { return FViewAll; }           // tag 1
  // Adds a command's menu, or its items, above "Refresh".
  void AddCommandMenu(QMenu *Menu);
  void AddCommandActions(const QList<QAction *> &Actions);
  // The icons of all listed files.
  int IconCountTotal() const { return FIconCount; }

  // Lists the files of one folder, without its subfolders.
  void ListFolder(const QString &Folder, const TSearchOptions &Options);
  // Searches Options.Folder for the files that match Options.Mask.
  void Search(const TSearchOptions &Options);
  bool Searching() const;
  void CancelSearch();
  // Adds the given files (the command line), or lists only them (dropped files). A file that is
  // not listed is named in the status bar with its reason.
  void AddFiles(const QStringList &Files);
  void ReplaceFiles(const QStringList &Files);
  // Folders a search does not enter unless it starts inside them (tests point it elsewhere).
  std::vector<std::string> SkippedFolders = PseudoFileSystemFolders;
  // The rows in list order, all or the selected ones.
  std::vector<TFileNode> Rows(bool OnlySelected) const;
  std::optional<TFileNode> CurrentRow() const;
  // The rows of a file that changed on disk count its icons again; a row whose file no longer
  // holds icons (or is gone) leaves the list.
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
  // A listing or search starts; it is about to end (rows counted, before the list is sorted);
  // it has ended.
  void SearchStarted();
  void SearchEnding();
  void SearchEnded();

private:
  void BuildPopup();
  void StartSearch(const TSearchOptions &Options);
  void ListGivenFiles(const QStringList &Files);
  // Adds a row for a file given on the command line or dropped; "" or why it is not listed.
  QString AddFileRow(const QString &Path);
  static TFileNode FileNodeOf(const QString &Path, int IconCount);
  // "Files: %d    Icons: %d", then the suffix.
  QString FilesStatus(const QString &Suffix = {}) const;
  void ShowFilesStatus(const QString &Suffix = {});
  void FocusFirstRowAndShow();

  void FindFileSearchBegin();
  void FindFileFileMatch(const TFileDetails &FileInfo);
  void FindFileSearchFinish();
  // Offered by the search every few milliseconds: shows the rows counted so far and the
  // progress, then lets the window handle its events.
  void FindFileProcessMessages();
  void ShowSearchProgress();

  TFileListModel *FModel = nullptr;
  TFileListView *FList = nullptr;
  QMenu *FPopup = nullptr;
  QAction *FViewSelected = nullptr;
  QAction *FViewAll = nullptr;
  QAction *FRefresh = nullptr;
  int FIconCount = 0;
  bool FClearResults = true;     // of the search that runs
  bool FIgnoreDuplicates = true; // of the search that runs
  std::uint64_t FSearchStartTicks = 0;
  TExaminedNames FExaminedNames; // names the search has examined
  std::unique_ptr<TFindFile> FFindFile;
  std::unique_ptr<TSearchRun> FSearchRun; // while a search runs
};

} // namespace glyx
