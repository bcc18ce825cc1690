// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's left pane: the path edit and the folder tree, the "Preferences" panel and the
// "Search" panel. It tells the window when the tree's folder is to be listed and when a search
// is asked for; the listing and the search themselves belong to the file list.
#include "app/SearchOptions.h"

#include <QObject>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeView;
class QWidget;

namespace glyx {

class TFlipPanel;
class TFolderTreeModel;
struct TThemeColors;

class TFolderPanel : public QObject {
  Q_OBJECT
public:
  explicit TFolderPanel(QWidget *Parent);

  QWidget *Widget() const { return FLeftPanel; }

  // The folder the tree has selected ("" when none).
  QString SelectedFolder() const;
  // Selects an existing folder in the tree and scrolls to it; false for a path that is none.
  bool SelectFolder(const QString &Path);
  // Selects the stored folder of the last session; a background check then finds out whether it
  // is still there (the home folder takes its place when it is not, unless the user chose a
  // folder meanwhile): the window never waits for its disk.
  void SelectFolderWhenFound(const QString &Path);
  // Whether that check is still out.
  bool FindingFolder() const { return FFindingFolder; }
  // Reads the folder tree's subfolders again and keeps its selection.
  void RefreshTree();
  // From now on a folder selected in the tree is listed (after the layout's restore).
  void StartListingFolders();
  // Opens the search panel with the folder edit focused (the search shortcut).
  void OpenSearch();
  // While a listing or search runs, "START" reads "Cancel".
  void SetSearching(bool Searching);
  void FocusTree();

  // The search panel's settings; a listing of the tree's folder takes the same switches.
  TSearchOptions SearchOptions() const;
  // The mask searched for joins the mask list's choices.
  void RememberMask();
  // The preferences.
  bool PersistentLayout() const;
  bool ClearView() const;
  bool ViewAllFound() const;

  void ApplyTheme(const TThemeColors &Colors);

  // The controls, by the names the window has always given them (the search folder edit's
  // object name is "de").
  QLineEdit *ePath() const { return FPath; }
  QTreeView *ShellTree() const { return FTree; }
  TFolderTreeModel *FolderModel() const { return FFolderModel; }
  TFlipPanel *fpPrefs() const { return FPrefs; }
  QCheckBox *cbxPersistent() const { return FPersistent; }
  QCheckBox *cbxClearView() const { return FClearView; }
  QCheckBox *cbx32() const { return F32Bits; }
  QCheckBox *cbxClassicLibraries() const { return FClassicLibraries; }
  TFlipPanel *fpSearch() const { return FSearch; }
  QLineEdit *eSearchFolder() const { return FSearchFolder; }
  QComboBox *cbMask() const { return FMask; }
  QCheckBox *cbxClear() const { return FClearResults; }
  QCheckBox *cbxSub() const { return FSubfolders; }
  QCheckBox *cbxIgnore() const { return FIgnoreDuplicates; }
  QCheckBox *cbxViewAll() const { return FViewAll; }
  QPushButton *bSearch() const { return FStart; }

signals:
  // The tree's folder is to be listed.
  void FolderSelected();
  // The stored folder's check has ended (SelectFolderWhenFound).
  void StoredFolderFound();
  // "START" (or Enter in the folder or mask edit): search, or cancel the running search.
  void SearchClicked();
  void PersistentClicked();
  void Only32BitsChanged(bool Only);
  void ClassicLibrariesChanged(bool Classic);
  // A path typed into the path edit that names no folder.
  void StatusChanged(const QString &Text);

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void BuildPreferences();
  void BuildSearchPanel();
  void BuildFolderTree();
  void eSearchFolderChange();
  // Selects a typed path once the disk says it is a folder (its files are then listed).
  void SelectTypedFolder(const QString &Path);
  // Selects a folder known to exist (or that will be checked) without listing its files.
  void SelectWithoutListing(const QString &Path);

  QWidget *FLeftPanel = nullptr;
  QLineEdit *FPath = nullptr;
  QTreeView *FTree = nullptr;
  TFlipPanel *FPrefs = nullptr;
  QCheckBox *FPersistent = nullptr;
  QCheckBox *FClearView = nullptr;
  QCheckBox *F32Bits = nullptr;
  QCheckBox *FClassicLibraries = nullptr;
  TFlipPanel *FSearch = nullptr;
  QLineEdit *FSearchFolder = nullptr;
  QComboBox *FMask = nullptr;
  QCheckBox *FClearResults = nullptr;
  QCheckBox *FSubfolders = nullptr;
  QCheckBox *FIgnoreDuplicates = nullptr;
  QCheckBox *FViewAll = nullptr;
  QPushButton *FStart = nullptr;
  TFolderTreeModel *FFolderModel = nullptr;
  bool FTreeListsFolders = false; // the tree's selection lists its folder (after the restore)
  bool FFindingFolder = false;
  std::uint64_t FTypedFolders = 0; // paths typed so far
  QString FSelectedFolder;         // the tree's folder when its selection last changed
};

} // namespace glyx
