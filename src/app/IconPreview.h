// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The preview of one icon: an image at its own size (100 %) over a checkerboard or a chosen
// colour, zoomed in and out in steps (Ctrl+wheel, + and -, "Fit", "1:1"), drawn with sharp
// pixels above 100 %; a line tells the image's size, depth and format. Left and right step
// through the icon's images. The window follows the program's theme.
#include "icons/KIcon.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

class QComboBox;
class QKeyEvent;
class QLabel;
class QPainter;
class QScrollArea;

namespace glyx {

struct TThemeColors;

class TIconPreview : public QWidget {
  Q_OBJECT
public:
  explicit TIconPreview(QWidget *Owner);

  // Shows image Image of Icon (a copy is kept), named Caption, at 100 %.
  void ShowIcon(const TKIcon &Icon, int Image, const QString &Caption);
  void ShowImage(int Image);
  int ImageIndex() const { return FImage; }
  int ImageCount() const { return FIcon.IconCount(); }

  // The zoom as a factor (1 is 100 %) and its steps. The point of the picture at Anchor (a
  // point of the scroll area's viewport; its centre when none is given) stays there.
  double Zoom() const { return FZoom; }
  void SetZoom(double Value, std::optional<QPoint> Anchor = std::nullopt);
  void ZoomIn(std::optional<QPoint> Anchor = std::nullopt);
  void ZoomOut(std::optional<QPoint> Anchor = std::nullopt);
  void ZoomToFit();
  void ZoomActual() { SetZoom(1); }
  // "32 x 32 - 32 bit - PNG - 800 %"
  QString InfoText() const;
  // The background: a checkerboard when invalid, else the colour.
  void SetBackground(const QColor &Color);

  void ApplyTheme(const TThemeColors &Colors);
  // What the canvas shows, for tests and screenshots.
  QImage Picture() const;

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;
  void keyPressEvent(QKeyEvent *Event) override;

private:
  class TCanvas;
  void PaintPicture(QPainter &Painter, const QRect &Area) const;
  void ShowInfo();
  // +, -, left, right and Escape; false for other keys.
  bool ViewKey(const QKeyEvent &Key);
  void BackgroundChosen(int Item);

  TKIcon FIcon;
  QString FCaption;
  QImage FPicture; // the image with its alpha
  int FImage = -1;
  double FZoom = 1;
  QColor FBackground; // invalid: checkerboard
  bool FDark = false;
  TCanvas *FCanvas = nullptr;
  QScrollArea *FScroll = nullptr;
  QLabel *FInfo = nullptr;
  QComboBox *FBackgroundBox = nullptr;
};

} // namespace glyx
