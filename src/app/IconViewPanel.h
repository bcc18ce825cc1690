// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's icon view: the icons of the listed files as a wrapped grid of thumbnails in a
// scrolling box, under a header that names what is shown and a filter box. Any number of the
// shown icons can be selected (click, Ctrl+click, Shift+click, rubber band, keyboard); the last
// one clicked is the current one, whose images the image list shows. The view holds any number
// of icons: only the thumbnails on screen are drawn, and their pictures are made on worker
// threads.
//
// Positions count the view's icons in order, those the filter hides included. A selection
// outlives the filter: hidden icons keep their mark, and the commands act on the selected icons
// that are shown.
#include "app/IconViewModel.h"
#include "icons/KIcon.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <deque>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QRect;
class QTimer;
class QWidget;

namespace glyx {

class TThumbnailGrid;
struct TFileNode;
struct TThemeColors;

class TIconViewPanel : public QObject {
  Q_OBJECT
public:
  // The view is made a child of Parent (the splitter it sits in).
  explicit TIconViewPanel(QWidget *Parent);

  QWidget *Widget() const { return FWidget; }

  // The icons of a file list row, in place of the view's (Replace) or after them.
  void ShowFile(const TFileNode &Node, bool Replace);
  // The icons of the given rows in place of the view's, added in slices of a few dozen
  // milliseconds so that the window answers while many files are read; the icons shown so far
  // can be scrolled meanwhile. Another display, or Clear, stops it.
  void ShowFiles(const std::vector<TFileNode> &Rows);
  // Whether ShowFiles is still adding files.
  bool Filling() const { return !FFilling.empty(); }
  // The icons of a file shown alone again, after the file changed.
  void ShowFileAgain(const TFileNode &Node);
  // An empty view.
  void Clear();
  // "Remove from View": the selected icons go; the current one's neighbour is selected in
  // their place.
  void cmRemoveFromView();
  // Takes the icons at the given positions out of the view.
  void RemoveFromView(const std::vector<int> &Positions);
  // A click on a thumbnail: alone selected; with Ctrl toggled; with Shift the range from the
  // last clicked one. A right click on a selected thumbnail keeps the selection.
  void ThumbnailClick(int Position, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
                      Qt::MouseButton Button = Qt::LeftButton);

  int ThumbnailCount() const { return FModel.rowCount(); }
  TViewIcon Icon(int Position) const { return FModel.Icon(Position); }
  bool IsSelected(int Position) const { return FModel.Selected(Position); }
  bool IsShown(int Position) const;
  // The icon's file moved it: it is at IconIndex now.
  void SetIconIndex(int Position, int IconIndex) { FModel.SetIconIndex(Position, IconIndex); }
  // The current icon's position (the last clicked), -1 when there is none.
  int ThumbIndex() const { return FThumbIndex; }
  std::optional<TViewIcon> CurrentIcon() const;

  // The icons the filter lets through, in view order: all of them, or the selected ones.
  QList<TViewIcon> Icons(bool OnlySelected) const;
  // Their positions.
  std::vector<int> Positions(bool OnlySelected) const;
  // The positions the filter lets through, in view order.
  const std::vector<int> &ShownPositions() const { return FShown; }
  // The selected icons among those shown.
  int SelectedCount() const;
  // Position becomes the current icon; Modifiers as for a click. Its images are listed.
  void SelectThumbnail(int Position, Qt::KeyboardModifiers Modifiers);
  void SelectAll();
  void ClearSelection();
  // Selects the shown icons that meet Area (in the grid's content coordinates) and those that
  // were selected when the band began with Ctrl or Shift held.
  void SelectInArea(const QRect &Area);

  // Only icons whose caption or file name contains the text are shown (any case).
  void SetFilter(const QString &Text);
  QString Filter() const { return FFilterText; }
  QLineEdit *eFilter() const { return FFilterEdit; }
  // Whether the view shows icons of that file only.
  bool ShowsOnly(const QString &FileName) const;
  // Only icons with an image of 32 bits or more are shown.
  void SetOnly32Bits(bool Value) { FOnly32Bits = Value; }

  // The popup: the commands' menus, "Remove from View", then the commands' items. It shows on
  // a view with thumbnails.
  QMenu *IconListPopup() const { return FPopup; }
  QAction *pmRemoveFromView() const { return FRemoveFromView; }
  // Adds a command's menu above "Remove from View".
  void AddCommandMenu(QMenu *Menu);
  // Shows the popup at a point of the grid's viewport, when the view is not empty.
  void IconListPopupPopup(const QPoint &At);
  // Asks for the preview of the current icon.
  void PreviewCurrent();

  void ApplyTheme(const TThemeColors &Colors);

  QLabel *IconListHeader() const { return FHeader; }
  TThumbnailGrid *Grid() const { return FGrid; }
  const TIconViewModel &Model() const { return FModel; }

signals:
  // An icon was clicked and is the current one now.
  void ThumbnailSelected(const glyx::TViewIcon &Icon);
  // The current icon's images no longer apply (it went, or the view changed).
  void SelectionCleared();
  void WorkingSetChanged();
  // "3 of 184 icons selected", for the status bar.
  void StatusChanged(const QString &Text);
  // The user asked to preview an icon (double click, Enter).
  void PreviewRequested(const glyx::TViewIcon &Icon);
  // Icons are being dragged: one, or the whole selection it is part of.
  void DragRequested(QWidget *Source, const QList<glyx::TViewIcon> &Icons);

private:
  // The icons of one file as rows of the model: appended with Multi, else in place of the view's.
  // The callers apply the filter once they placed every file. Returns the number of icons.
  int DisplayFile(const QString &Filename, int IconCount, bool Multi);
  // The header: the subject ("lib.dll", "2 files", or none), the counts and the selection.
  void ShowTitle(const QString &Subject);
  void ShowTitle();
  bool PassesFilter(int Position) const;
  // The filter applied anew to every icon; the grid shows those that pass.
  void ApplyFilter();
  // The selection changed: the header and the status bar say so.
  void SelectionChanged();
  // Adds the next slice of the files ShowFiles is adding.
  void ShowNextFiles();
  void StopFilling();
  // The icons of File that the view shows: each with its caption (the 32-bit preference
  // applied).
  std::vector<std::pair<int, QString>> ShownIconsOf(const QString &File, int IconCount);

  QWidget *FWidget = nullptr;
  QLabel *FHeader = nullptr;
  TIconViewModel FModel;
  TThumbnailGrid *FGrid = nullptr;
  QMenu *FPopup = nullptr;
  QAction *FRemoveFromView = nullptr;
  QLineEdit *FFilterEdit = nullptr;
  QString FFilterText;
  QString FSubject;
  std::vector<int> FShown;     // the positions the filter lets through
  std::vector<bool> FBandKept; // the selection when a band began with Ctrl or Shift
  int FThumbIndex = -1;
  int FAnchor = -1;        // where a Shift range starts
  int FStatusSelected = 0; // the selection the status bar tells of
  bool FOnly32Bits = false;
  std::deque<TFileNode> FFilling; // the files ShowFiles has still to add
  int FFilesFilled = 0;
  QTimer *FFillTimer = nullptr;
};

} // namespace glyx
