// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window's image list: every image of the selected icon, drawn centred at its own size
// above a line that tells its number, kind, size and depth, under a header with the icon's name.
#include "icons/KIcon.h"

#include <QColor>
#include <QObject>

#include <memory>

class QLabel;
class QListWidget;
class QMenu;
class QPainter;
class QPoint;
class QRect;
class QWidget;

namespace glyx {

struct TThemeColors;

class TImageListPanel : public QObject {
  Q_OBJECT
public:
  // The list is made a child of Parent (the splitter it sits in).
  explicit TImageListPanel(QWidget *Parent);

  QWidget *Widget() const { return FWidget; }

  // Loads icon IconIndex of the file and lists its images; false, with an empty list and the
  // reason in Error, when the icon cannot be read.
  bool ShowIcon(const QString &FileName, int IconIndex, const QString &Caption,
                QString *Error = nullptr);
  void IconBoxFill(const QString &Caption);
  void IconBoxClear();
  // The icon whose images are listed.
  TKIcon &Icon() const { return *FIcon; }
  // The image number of the selected item, -1 when none is selected.
  int SelectedImage() const;
  // Only images of 32 bits or more are listed.
  void SetOnly32Bits(bool Value) { FOnly32Bits = Value; }

  int IconBoxMeasureItem(int Index) const;
  void IconBoxDrawItem(QPainter &Painter, int Index, const QRect &Rect, bool Selected) const;
  void IconBoxMouseDown(const QPoint &At);
  // The line under image Index of the icon: "[0] PNG 256 x 256 - 32bit".
  QString IconBoxItemText(int Index) const;
  // The fill of the selected image (the theme's selection colour).
  QColor SelectedColorFrom() const { return FSelectedColor; }

  // The popup of the selected image; it shows when an image is selected.
  QMenu *IconBoxPopup() const { return FPopup; }
  void IconBoxPopupPopup(const QPoint &At);

  void ApplyTheme(const TThemeColors &Colors);

  QLabel *IconBoxHeader() const { return FHeader; }
  QListWidget *IconBox() const { return FList; }

signals:
  // The user asked to preview image Image (double click, Enter).
  void PreviewRequested(int Image);
  // Image Image is being dragged out of the list.
  void DragRequested(int Image);

private:
  QWidget *FWidget = nullptr;
  QLabel *FHeader = nullptr;
  QListWidget *FList = nullptr;
  QMenu *FPopup = nullptr;
  std::unique_ptr<TKIcon> FIcon;
  QColor FSelectedColor;
  bool FOnly32Bits = false;
};

} // namespace glyx
