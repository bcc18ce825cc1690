#pragma once
// The window's icon view: the icons of the listed files as a wrapped grid of thumbnails in a
// scrolling box, at most one of them selected, under a header that names what is shown.
#include "icons/KIcon.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPoint;
class QWidget;

namespace glyx {

class TFlowLayout;
class TIconThumbnail;
class TThumbnail;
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
  // "Remove from View": the selected thumbnail goes; its neighbour is selected in its place.
  void cmRemoveFromView();
  void ThumbnailClick(TThumbnail *Sender);
  void AddThumbnail(const QString &FileName, const QString &Caption, int Position, int IconIndex,
                    bool Reuse);
  // Frees Count thumbnails from the end (-1: all).
  void RemoveThumbnails(int Count);
  void DeselectThumbnails();
  int FirstSelectedThumbnail() const;
  void ScrollBoxResize();
  // The non-empty texts of string resources 0 .. Count - 1 (0 .. 254 when Count is 0) of a
  // module, in identifier order; List is emptied first and stays empty for an unreadable file.
  static void LoadModuleStrings(const QString &Path, int Count, QStringList &List);

  int ThumbnailCount() const;
  TIconThumbnail *Thumbnail(int Position) const;
  // The selected thumbnail's position, -1 when none is.
  int ThumbIndex() const { return FThumbIndex; }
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

private:
  QWidget *FWidget = nullptr;
  QLabel *FHeader = nullptr;
  TWheelScrollBox *FScrollBox = nullptr;
  QWidget *FFlowPanel = nullptr;
  TFlowLayout *FFlowLayout = nullptr;
  QMenu *FPopup = nullptr;
  QAction *FRemoveFromView = nullptr;
  int FThumbIndex = -1;
  int FMaxDisplayIcons;
  bool FOnly32Bits = false;
  TKIcon FScratch;            // an icon examined for its depth
  QStringList FModuleStrings; // string resources of the module on display
  QSet<QString> FThumbNames;  // the component names the thumbnails hold
};

} // namespace glyx
