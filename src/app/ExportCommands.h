// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The export commands: whole icons of the view as icon files into a folder ("Save to Icon"),
// every image of them as PNG files ("Save to PNG"), and the selected image of the image list as an
// icon file, a bitmap or a PNG file. They own their menu items and the dialogs they ask, which
// tests replace to answer them. moc cannot parse the C++20 library headers behind the canvas; it
// needs no colour type.
#ifndef Q_MOC_RUN
#include "app/CaptionFileNames.h"
#include "icons/IconExport.h"
#include "platform/graphics/Canvas.h"
#endif

#include <QObject>
#include <QStringList>

#include <filesystem>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace glyx {

class TIconViewPanel;
class TImageListPanel;
class TKIcon;
enum class TImageFileKind;

class TExportCommands : public QObject {
  Q_OBJECT
public:
  // Window is the dialogs' owner.
  TExportCommands(QWidget &Window, TIconViewPanel &View, TImageListPanel &Images);

  // A save dialog: its default extension and its filters ("Icons (*.ico)", ...).
  struct TSaveDialog {
    QString DefaultExt;
    QStringList Filters;
  };
  static const TSaveDialog sdICO, sdBMP, sdPNG;
  // The dialogs the commands ask. An empty text or false means cancelled. ChooseColor may offer
  // "Transparent" (PNG export).
  std::function<QString(const QString &Title)> ChooseFolder;
  std::function<QString(const TSaveDialog &Dialog, const QString &FileName)> ChooseSaveFile;
  std::function<bool(const TKIcon &Icon, int Index, TColor &Color, bool *Transparent)> ChooseColor;
  // The folder the save dialogs open in before anything was saved (the window: the folder it
  // browses); afterwards they open where the last export went.
  std::function<QString()> StartFolder;
  // The folder the save dialogs open in now.
  QString DialogFolder() const;
  // The background chosen last, which the colour dialog offers next (kept between sessions by
  // the window).
  TImageBackground Background;

  // "Save to Icon" of the view: Sender's tag 1 ("All") saves every shown thumbnail's icon, else
  // the selected ones', as <caption>.ico into a chosen folder (an icon whose caption an earlier
  // one of the run took is saved as "<caption> (2).ico"). Icons that cannot be read are skipped
  // and named afterwards.
  void cmSaveIcon(const QAction *Sender);
  // "Save to PNG" of the view, for the same icons: every image of each as
  // <caption>_<width>x<height>_<bits>.png with its own alpha, as glyx png writes them.
  void cmSavePngSet(const QAction *Sender);
  // The image list's commands on the selected image.
  void cmSavetoIcon();
  void cmSaveToBMP();
  void cmSaveToPNG();

  // The view's "Save to Icon" menu with its items "Selected" (tag 0) and "All" (tag 1).
  QMenu *SaveIconMenu() const { return FSaveIconMenu; }
  QAction *pmSaveIconSelected() const { return FSaveIconSelected; }
  QAction *pmSaveIconAll() const { return FSaveIconAll; }
  // The view's "Save to PNG" menu, "Selected" (tag 0) and "All" (tag 1).
  QMenu *SavePngMenu() const { return FSavePngMenu; }
  QAction *pmSavePngSelected() const { return FSavePngSelected; }
  QAction *pmSavePngAll() const { return FSavePngAll; }
  // The image list's "Save to Icon...", "Save to Bitmap...", "Save to PNG...".
  QAction *pmSavetoIcon() const { return FSavetoIcon; }
  QAction *pmSaveToBMP() const { return FSaveToBMP; }
  QAction *pmSaveToPNG() const { return FSaveToPNG; }

signals:
  void StatusChanged(const QString &Text);

private:
  // Writes one loaded icon under Base (a folder and a file name made from its caption); returns
  // how many files it wrote.
  using TIconWriter = std::function<int(TKIcon &Icon, const std::filesystem::path &Base)>;
  // Asks for a folder and writes the selected thumbnails' icons (all with Sender's tag 1) with
  // Write, under bases Names makes of their captions; counts the files as Noun.
  void SaveChosenIcons(const QAction *Sender, TCaptionFileNames Names, const char *Noun,
                       const TIconWriter &Write);
  // Saves the selected image as a bitmap or PNG file over a colour the user picks.
  void SaveImageOverColor(bool Png);
  // Asks where image Image goes (Dialog) and writes it there as Kind.
  void SaveImageAs(int Image, const TSaveDialog &Dialog, TImageFileKind Kind,
                   const TImageBackground &Background);
  // The default name of an image's file: the selected thumbnail's caption, "_", the image
  // number and the extension.
  QString ImageFileName(int Image, const QString &Ext) const;

  QWidget &FWindow;
  TIconViewPanel &FView;
  TImageListPanel &FImages;
  QMenu *FSaveIconMenu = nullptr;
  QAction *FSaveIconSelected = nullptr;
  QAction *FSaveIconAll = nullptr;
  QMenu *FSavePngMenu = nullptr;
  QAction *FSavePngSelected = nullptr;
  QAction *FSavePngAll = nullptr;
  QAction *FSavetoIcon = nullptr;
  QAction *FSaveToBMP = nullptr;
  QAction *FSaveToPNG = nullptr;
  QString FExportFolder; // where the last export went; the dialogs open there
};

} // namespace glyx
