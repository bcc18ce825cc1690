#pragma once
// The window's icon view: the icons of the listed files as a wrapped grid of thumbnails in a
// scrolling box, under a header that names what is shown and a filter box. Any number of the
// shown thumbnails can be selected (click, Ctrl+click, Shift+click, rubber band, keyboard); the
// last one clicked is the current one, whose images the image list shows.
#include "components/ThumbnailCtrl.h"
#include "icons/KIcon.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPoint;
class QRect;
class QWidget;

namespace glyx {

class TFlowLayout;
class TWheelScrollBox;
struct TFileNode;
struct TThemeColors;

class TIconViewPanel : public QObject {
  Q_OBJECT
public:
  // The view is made a child of Parent (the splitter it sits in).
  explicit TIconViewPanel(QWidget *Parent);

  QWidget *Widget() const { return FWidget; }

  // Shows the icons of one file; with Multi they are appended, else they replace the view from
  // position 0 on, reusing its thumbnails. Returns the number of thumbnails placed.
  int DisplayFile(const QString &Filename, int IconCount, bool Multi);
  // The icons of a file list row, in place of the view's (Replace) or after them.
  void ShowFile(const TFileNode &Node, bool Replace);
  // The icons of the given rows in place of the view's.
  void ShowFiles(const std::vector<TFileNode> &Rows);
  // The icons of a file shown alone again, after the file changed.
  void ShowFileAgain(const TFileNode &Node);
  // An empty view.
  void Clear();
  // "Remove from View": the selected thumbnails go; the current one's neighbour is selected in
  // their place.
  void cmRemoveFromView();
  // Takes the given thumbnails out of the view.
  void RemoveFromView(const QList<TIconThumbnail *> &Removed);
  // A click on a thumbnail: alone selected; with Ctrl toggled; with Shift the range from the
  // last clicked one. A right click on a selected thumbnail keeps the selection.
  void ThumbnailClick(TThumbnail *Sender, Qt::KeyboardModifiers Modifiers = Qt::NoModifier,
                      Qt::MouseButton Button = Qt::LeftButton);
  void AddThumbnail(const QString &FileName, const QString &Caption, int Position, int IconIndex,
                    bool Reuse);
  // Frees Count thumbnails from the end (-1: all).
  void RemoveThumbnails(int Count);
  void DeselectThumbnails();
  int FirstSelectedThumbnail() const;
  void ScrollBoxResize();

  int ThumbnailCount() const;
  TIconThumbnail *Thumbnail(int Position) const;
  // The current thumbnail's position (the last clicked), -1 when there is none.
  int ThumbIndex() const { return FThumbIndex; }
  TIconThumbnail *CurrentThumbnail() const;

  // The thumbnails the filter lets through, in view order: all of them, or the selected ones.
  QList<TIconThumbnail *> Thumbnails(bool OnlySelected) const;
  // Their positions.
  QList<int> ShownPositions() const;
  int SelectedCount() const;
  // Position becomes the current thumbnail; Modifiers as for a click. Its images are listed.
  void SelectThumbnail(int Position, Qt::KeyboardModifiers Modifiers);
  void SelectAll();
  void ClearSelection();
  // Selects the shown thumbnails that meet Area (in the flow panel's coordinates) and those of
  // Kept, and no others.
  void SelectInArea(const QRect &Area, const QList<TIconThumbnail *> &Kept);

  // Only thumbnails whose caption or file name contains the text are shown (any case).
  void SetFilter(const QString &Text);
  QString Filter() const { return FFilterText; }
  QLineEdit *eFilter() const { return FFilterEdit; }
  // Whether the view shows icons of that file only.
  bool ShowsOnly(const QString &FileName) const;
  // The most thumbnails the view holds at once (MaxDisplayIcons unless set otherwise).
  int MaxIcons() const { return FMaxDisplayIcons; }
  void SetMaxIcons(int Value) { FMaxDisplayIcons = Value; }
  // Only icons with an image of 32 bits or more are shown.
  void SetOnly32Bits(bool Value) { FOnly32Bits = Value; }

  // The popup: the commands' menus, "Remove from View", then the commands' items. It shows on
  // a view with thumbnails.
  QMenu *IconListPopup() const { return FPopup; }
  QAction *pmRemoveFromView() const { return FRemoveFromView; }
  // Adds a command's menu above "Remove from View".
  void AddCommandMenu(QMenu *Menu);
  // Shows the popup at a point of the scroll box's viewport, when the view is not empty.
  void IconListPopupPopup(const QPoint &At);
  // Asks for the preview of the current thumbnail.
  void PreviewCurrent();

  void ApplyTheme(const TThemeColors &Colors);

  QLabel *IconListHeader() const { return FHeader; }
  TWheelScrollBox *ScrollBox() const { return FScrollBox; }
  QWidget *FlowPanel() const { return FFlowPanel; }

signals:
  // A thumbnail was clicked and is the selected one now.
  void ThumbnailSelected(const TIconThumbnail &Thumbnail);
  // The selected thumbnail's images no longer apply (it went, or the view changed).
  void SelectionCleared();
  void WorkingSetChanged();
  // "3 of 184 icons selected", for the status bar.
  void StatusChanged(const QString &Text);
  // The user asked to preview the thumbnail's icon (double click, Enter).
  void PreviewRequested(const TIconThumbnail &Thumbnail);
  // A thumbnail is being dragged: it, or the whole selection it is part of.
  void DragRequested(QWidget *Source, const QList<glyx::TIconThumbnail *> &Thumbnails);

private:
  // The header: the subject ("lib.dll", "2 files", or none), the counts and the selection.
  void ShowTitle(const QString &Subject);
  void ShowTitle();
  bool PassesFilter(const TIconThumbnail &Thumbnail) const;
  // The selection changed: the header and the status bar say so.
  void SelectionChanged();
  // The current thumbnail, and it alone, shows the keyboard's frame.
  void MarkCurrent();

  QWidget *FWidget = nullptr;
  QLabel *FHeader = nullptr;
  TWheelScrollBox *FScrollBox = nullptr;
  QWidget *FFlowPanel = nullptr;
  TFlowLayout *FFlowLayout = nullptr;
  QMenu *FPopup = nullptr;
  QAction *FRemoveFromView = nullptr;
  QLineEdit *FFilterEdit = nullptr;
  QString FFilterText;
  QString FSubject;
  int FThumbIndex = -1;
  int FAnchor = -1;        // where a Shift range starts
  int FStatusSelected = 0; // the selection the status bar tells of
  QPointer<TIconThumbnail> FMarkedCurrent;
  int FMaxDisplayIcons;
  bool FOnly32Bits = false;
  TKIcon FScratch;           // an icon examined for its depth
  QSet<QString> FThumbNames; // the component names the thumbnails hold
};

} // namespace glyx
