// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The background colour dialog: the image over a preview background, the colour under the mouse
// while it moves over the preview, and a colour picker. Bitmap and PNG exports ask it for the
// colour that replaces the image's transparent pixels.
// moc cannot parse the C++20 library headers behind the canvas; it needs no colour type.
#ifndef Q_MOC_RUN
#include "platform/graphics/Canvas.h"
#endif

#include <QDialog>
#include <QImage>

#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace glyx {

class TKIcon;

// The colour notation of the picker: the name of a predefined colour ("White"), else "$"
// and eight hexadecimal digits in $00BBGGRR order ("$000080FF").
QString ColorToString(TColor Color);
// Reads that notation (names without regard to case, "$" and up to eight digits); none for
// other text or a value that is no plain colour.
std::optional<TColor> StringToColor(const QString &Text);

class Tdlg_glyx_Color : public QDialog {
  Q_OBJECT
public:
  // The dialog for image Index of Icon; with OfferTransparent it shows the "Transparent" box.
  Tdlg_glyx_Color(const TKIcon &Icon, int Index, bool OfferTransparent, QWidget *Owner = nullptr);

  QScrollArea *ScrollBox = nullptr;
  QLabel *Image = nullptr;
  QFrame *ColorPanel = nullptr;
  QLabel *lCursor = nullptr;
  QComboBox *ColorPicker = nullptr;
  QToolButton *bMoreColors = nullptr; // opens the platform's colour dialog
  QCheckBox *cbxTransparent = nullptr;
  QPushButton *bOK = nullptr;
  QPushButton *bCancel = nullptr;

  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor Color);
  // The colour under a point of Image (its own coordinates), as shown on the screen.
  TColor ColorAt(const QPoint &At) const;

  // Handlers.
  void ImageMouseMove(const QPoint &At);
  void cmSetBkg();

protected:
  bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
  void ColorPickerEdited();
  void PickMoreColors();

  const TKIcon &FIcon;
  int FIndex;
  QImage FWithAlpha; // the image with its own transparency
  TColor FSelectedColor = clWhite;
};

// Shows the dialog modally for image Index of Icon with Color preselected. True and the picked
// colour (and, when Transparent is given, whether the image keeps its own alpha) on OK; false
// and both unchanged on Cancel, Escape or the close box.
bool ShowColorDialog(QWidget *Owner, const TKIcon &Icon, int Index, TColor &Color,
                     bool *Transparent = nullptr);

} // namespace glyx
