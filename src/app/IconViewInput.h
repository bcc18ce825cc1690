#pragma once
// The icon view's keyboard and mouse beyond the thumbnails' own clicks: arrows, Home, End and
// the page keys move the current thumbnail (Shift extends the selection), Ctrl+A selects all,
// Escape clears, Delete removes from the view, Enter and Space preview, the menu key opens the
// popup; a drag on the empty area draws a rubber band; Escape in the filter box clears it.
#include <QObject>
#include <QPoint>
#include <QPointer>

class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QRubberBand;

namespace glyx {

class TIconThumbnail;
class TIconViewPanel;

class TIconViewInput : public QObject {
public:
  TIconViewInput(TIconViewPanel &View, QLineEdit &Filter);

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  // Whether the view takes the key itself (before the window's shortcuts).
  bool IsViewKey(const QKeyEvent &Key) const;
  bool ViewKeyPress(const QKeyEvent &Key);
  // The position the key moves the current thumbnail to, -1 when it moves nowhere.
  int KeyTarget(int Key) const;
  // Shown thumbnails in one row of the grid, and rows in one page of the box.
  int ColumnCount() const;
  int RowsPerPage() const;
  bool BandMouse(QEvent *Event);

  TIconViewPanel &FView;
  QLineEdit &FFilter;
  QRubberBand *FBand = nullptr;
  QPoint FBandOrigin;
  QList<TIconThumbnail *> FBandKept; // selected before a Ctrl drag
  bool FBandActive = false;
};

} // namespace glyx
