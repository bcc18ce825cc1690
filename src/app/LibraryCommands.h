// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The icon-library commands: "Save to library" of the file list (every icon of the chosen
// files) and of the view (the chosen thumbnails), and "Remove from library" of the view. The
// library service builds the file; here are the menu items, the dialogs, the progress with its
// Cancel and the list and view following the library's new state.
#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

class QAction;
class QFileDialog;
class QMenu;
class QWidget;

namespace glyx {

class TFileListPanel;
class TIconViewPanel;
struct TLeftOutIcon;
struct TLibraryResult;
enum TLibraryRule : int;
struct TLibrarySource;

class TLibraryCommands : public QObject {
  Q_OBJECT
public:
  // Window is the dialogs' owner.
  TLibraryCommands(QWidget &Window, TFileListPanel &Files, TIconViewPanel &View);

  // "Save to library": every icon of the file list's rows, or the view's thumbnails; Sender's
  // tag 1 ("All") takes them all, tag 0 the selected ones.
  void cmICLFromList(const QAction *Sender);
  void cmICLFromView(const QAction *Sender);
  // Builds the library Filename, or extends it in place unless Overwrite.
  TLibraryResult CreateICLFromList(const QString &Filename, bool OnlySelected, bool Overwrite);
  TLibraryResult CreateICLFromView(const QString &Filename, bool OnlySelected, bool Overwrite);
  // Libraries for systems before 2007: without 256-pixel and PNG-stored images (the closing box
  // names what stayed out). Off: every image is kept as stored.
  void SetClassicLibraries(bool Classic) { FClassicLibraries = Classic; }
  bool ClassicLibraries() const { return FClassicLibraries; }
  // "Remove from library": the current thumbnail's icon, from its library file and the view.
  void cmRemoveFromICL();
  // The save dialog of the commands.
  QFileDialog &sdICL();
  // The folder the library dialog first opens in (the window: the folder it browses).
  std::function<QString()> StartFolder;
  // Whether the file is an icon library: a module of icons, string tables and version
  // information only.
  static bool IsIconLibrary(const QString &FileName);
  // What to do with a library file that exists already.
  enum TExistingLibrary { elReplace, elAddToIt, elCancel };
  // The dialogs of the commands; tests answer them in their place.
  struct TLibraryDialogs {
    std::function<QString()> ChooseFile;            // the library, "" when cancelled
    std::function<bool(const QString &)> Confirm;   // a Yes/No question: true for Yes
    std::function<void(const QString &)> Inform;    // the closing information box
    std::function<void(const QString &)> ShowError; // a command that stopped
    // "Replace", "Add to it" or "Cancel" for the existing library named by the text.
    std::function<TExistingLibrary(const QString &)> AskExisting;
  } LibraryDialogs;
  // The question about an existing library.
  static QString ExistingLibraryQuestion(const QString &Filename);

  // The "Save to library" menus of the file list and of the view, each with "Selected" (tag 0)
  // and "All" (tag 1), and the view's "Remove from library" (shown when the selected
  // thumbnail's file is a library).
  QMenu *ListMenu() const { return FListMenu; }
  QMenu *ViewMenu() const { return FViewMenu; }
  QAction *pmSaveICLFromListSelected() const { return FFromListSelected; }
  QAction *pmSaveICLFromListAll() const { return FFromListAll; }
  QAction *pmSaveICLFromViewSelected() const { return FFromViewSelected; }
  QAction *pmSaveICLFromViewAll() const { return FFromViewAll; }
  QAction *pmRemoveFromICL() const { return FRemoveFromICL; }

signals:
  // The library build's progress dialog shows Done of Total icons.
  void LibraryProgress(int Done, int Total);

private:
  TLibraryDialogs StandardLibraryDialogs();
  void SaveToLibrary(bool OnlySelected, bool FromView);
  TLibraryResult BuildLibrary(const QString &Filename, std::vector<TLibrarySource> Sources,
                              bool Overwrite);
  TLibraryResult BuildLibraryOnce(const QString &Filename,
                                  const std::vector<TLibrarySource> &Sources, bool Overwrite);
  // Moves the sources of FileName that cannot be read to LeftOut; false when all can be read.
  static bool LeaveOutUnreadable(std::vector<TLibrarySource> &Sources,
                                 const std::filesystem::path &FileName,
                                 std::vector<TLeftOutIcon> &LeftOut);
  // The file list and the view follow a library that changed on disk; the list's row of its
  // backup does too.
  void ShowLibraryState(const QString &Filename);
  // "Remove from library" shows for a selected thumbnail of a library.
  void ShowRemoveFromICL();
  TLibraryRule Rule() const;

  QWidget &FWindow;
  TFileListPanel &FFiles;
  TIconViewPanel &FView;
  QMenu *FListMenu = nullptr;
  QMenu *FViewMenu = nullptr;
  QAction *FFromListSelected = nullptr;
  QAction *FFromListAll = nullptr;
  QAction *FFromViewSelected = nullptr;
  QAction *FFromViewAll = nullptr;
  QAction *FRemoveFromICL = nullptr;
  QFileDialog *FICLDialog = nullptr;
  bool FLibraryBusy = false; // a command runs
  bool FClassicLibraries = false;
};

} // namespace glyx
