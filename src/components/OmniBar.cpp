// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/OmniBar.h"

#include "components/OmniBarAccessible.h"

#include "platform/gdi/ColorLuma.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace glyx {

namespace {

// A * B / C rounded to the nearest integer, halves away from zero.
int MulDiv(int A, int B, int C) {
  // Widening to long long keeps A * B from overflowing int. Adding or subtracting half of C before
  // the truncating division rounds halves away from zero when C is positive; for example MulDiv(1,
  // -255, 2) gives (-255 - 1) / 2 = -128 for -127.5.
  const long long product = static_cast<long long>(A) * B;
  const long long half = C / 2;
  return static_cast<int>(product >= 0 ? (product + half) / C : (product - half) / C);
}

// std::nearbyint uses the current floating-point rounding mode, which by default rounds halves to
// the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double Value) {
  return static_cast<int>(std::nearbyint(Value));
}

// Keeps a channel sum in 0 .. 255 before it is narrowed to a byte.
std::uint8_t Channel(int Value) {
  return static_cast<std::uint8_t>(std::clamp(Value, 0, 255));
}

} // namespace

// Each entry becomes clNone, so SetThemeBuffer takes over none of this buffer's entries until they
// are filled.
void ClearThemeBuffer(TThemeBuffer &Buffer) {
  Buffer.fill(clNone);
}

std::vector<TGradientBand> GradientBands(const QRect &Rect, COLORREF From, int Count,
                                         TGradientDirection Direction, COLORREF To) {
  // An empty rectangle gives no bands, and a Count of 0 or 1 gives one band of From over the whole
  // rectangle.
  if (Rect.isEmpty())
    return {};
  if (Count <= 1)
    return {{Rect, From}};
  // Bands are always laid out from the top or left edge, so the reversed directions swap the end
  // colours: with gdBottomToTop the first band at the top gets To.
  const bool forward = Direction == gdTopToBottom || Direction == gdLeftToRight;
  const bool vertical = Direction == gdTopToBottom || Direction == gdBottomToTop;
  const COLORREF start = forward ? From : To;
  const COLORREF end = forward ? To : From;
  if (From == To)
    Count = 1;
  const int extent = vertical ? Rect.height() : Rect.width();
  const int first = vertical ? Rect.top() : Rect.left();
  const int limit = first + extent;
  // At least two bands are made, and never more than one per pixel of extent; for example a height
  // of 10 with Count 255 gives 10 bands.
  const int n = std::max(2, std::min(Count, extent));
  const double size = static_cast<double>(extent) / n;
  std::vector<TGradientBand> bands;
  bands.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The start is rounded from i * size, and each band is made one pixel longer than the rounded
    // size so that rounding leaves no gap. With extent 10 and n 3 (size 3.33), the bands cover
    // 0..4, 3..7 and 7..10, and each later band paints over the pixel it shares with the one
    // before.
    const int bandStart = first + RoundHalfEven(i * size);
    const int bandEnd = std::min(bandStart + RoundHalfEven(size) + 1, limit);
    // Each channel moves i / n of the way from start to end, so the last band (i = n - 1) stops
    // one step short of end. With n 10, a red channel going from 0 to 255 gives 230 in the last
    // band, because MulDiv(9, 255, 10) is 229.5 rounded up.
    const COLORREF color =
        RGB(Channel(GetRValue(start) + MulDiv(i, GetRValue(end) - GetRValue(start), n)),
            Channel(GetGValue(start) + MulDiv(i, GetGValue(end) - GetGValue(start), n)),
            Channel(GetBValue(start) + MulDiv(i, GetBValue(end) - GetBValue(start), n)));
    const QRect band = vertical ? QRect(Rect.left(), bandStart, Rect.width(), bandEnd - bandStart)
                                : QRect(bandStart, Rect.top(), bandEnd - bandStart, Rect.height());
    bands.push_back({band, color});
  }
  return bands;
}

QImage MakeDisabled(const QImage &Source, COLORREF Key, const TDisabledBitmapFactors &Factors) {
  // Converting to ARGB32 lets every pixel be read and written as one QRgb, whatever format the
  // source has.
  QImage target = Source.convertToFormat(QImage::Format_ARGB32);
  // Only the RGB bits are compared, so the key matches a pixel whatever its alpha.
  const QRgb key = ToQColor(Key).rgb() & 0xFFFFFF;
  for (int y = 0; y < target.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(target.scanLine(y));
    for (int x = 0; x < target.width(); ++x) {
      const QRgb pixel = line[x];
      // Pixels of the key colour are kept as they are, so a picture drawn over a key-coloured
      // background keeps that background.
      if ((pixel & 0xFFFFFF) == key)
        continue;
      // The weighted sum is capped at 255, because weights that add up to more than 1 could go
      // past a channel's range. With Enabled false, every pixel that is not the key becomes mid
      // grey (128).
      const int grey = Factors.Enabled
                           ? std::min(255, RoundHalfEven(qRed(pixel) * Factors.RedFactor +
                                                         qGreen(pixel) * Factors.GreenFactor +
                                                         qBlue(pixel) * Factors.BlueFactor))
                           : 128;
      line[x] = qRgba(grey, grey, grey, 0);
    }
  }
  return target;
}

// ---- TOmniBar

TOmniBar::TOmniBar(QWidget *Parent) : QWidget(Parent) {
  // The function-local static runs the lambda once per process, so the accessibility factory is
  // installed when the first bar is built and not again for later bars.
  static const bool accessible = [] {
    QAccessible::installFactory(OmniBarAccessibleFactory);
    return true;
  }();
  (void)accessible;
  // Colour values have blue in the high byte. The selected and disabled gradients both start from
  // the normal colours adjusted by AdjustLuma with -200, and the hot gradient uses +200.
  FThemeBuffer[bcBorderColor] = 0x211713;
  FThemeBuffer[bcColorFrom] = 0x63524B;
  FThemeBuffer[bcColorTo] = 0x443631;
  FThemeBuffer[bcSelectedColorFrom] = AdjustLuma(0x63524B, -200);
  FThemeBuffer[bcSelectedColorTo] = AdjustLuma(0x443631, -200);
  FThemeBuffer[bcHotColorFrom] = AdjustLuma(0x63524B, 200);
  FThemeBuffer[bcHotColorTo] = AdjustLuma(0x443631, 200);
  FThemeBuffer[bcDisabledColorFrom] = AdjustLuma(0x63524B, -200);
  FThemeBuffer[bcDisabledColorTo] = FThemeBuffer[bcDisabledColorFrom];
  FThemeBuffer[bcSelectionBarColor] = 0x277FFF;
  FThemeBuffer[bcFontColor] = 0xFFFFFF;
  FThemeBuffer[bcDisabledFontColor] = 0x808080;
  FThemeBuffer[bcSelectedFontColor] = 0xFFFFFF;
  FThemeBuffer[bcHotFontColor] = 0xFFFFFF;
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(200, 30);
  // The defaults are stored as the backup, so RestoreThemeBuffer falls back to them until a setter
  // saves a new state.
  SaveThemeBuffer();
  UpdateColor();
}

QSize TOmniBar::sizeHint() const {
  return {200, 30};
}

// ---- Look

void TOmniBar::SetBorder(bool Value) {
  FBorder = Value;
  Changed();
}
void TOmniBar::SetBorderEdges(TBorderEdges Value) {
  FBorderEdges = Value;
  Changed();
}
void TOmniBar::SetSelectedBorderEdges(TBorderEdges Value) {
  FSelectedBorderEdges = Value;
  Changed();
}
void TOmniBar::SetBorderOutline(bool Value) {
  FBorderOutline = Value;
  Changed();
}
void TOmniBar::SetGradientDirection(TGradientDirection Value) {
  FGradientDirection = Value;
  update();
}
void TOmniBar::SetColorCount(int Value) {
  FColorCount = std::max(1, Value);
  update();
}

// Only indexes 0 .. 9 (up to bcSelectionBarColor) can be reached here; the four text colours are
// set through SetFontColors.
COLORREF TOmniBar::Color(int Index) const {
  return Index >= 0 && Index <= bcSelectionBarColor ? FThemeBuffer[static_cast<std::size_t>(Index)]
                                                    : 0;
}

void TOmniBar::SetColor(int Index, COLORREF Value) {
  if (Index < 0 || Index > bcSelectionBarColor)
    return;
  // Each write also replaces the backup, so RestoreThemeBuffer only undoes changes made straight
  // to the buffer without a setter.
  FThemeBuffer[static_cast<std::size_t>(Index)] = Value;
  SaveThemeBuffer();
  UpdateColor();
  update();
}

void TOmniBar::SetColors(COLORREF From, COLORREF To) {
  // Each colour goes through SetColor on its own, so setting both colours saves, recolours and
  // repaints twice.
  if (From != clNone)
    SetColor(bcColorFrom, From);
  if (To != clNone)
    SetColor(bcColorTo, To);
}
void TOmniBar::SetSelectedColors(COLORREF From, COLORREF To) {
  if (From != clNone)
    SetColor(bcSelectedColorFrom, From);
  if (To != clNone)
    SetColor(bcSelectedColorTo, To);
}
void TOmniBar::SetHotColors(COLORREF From, COLORREF To) {
  if (From != clNone)
    SetColor(bcHotColorFrom, From);
  if (To != clNone)
    SetColor(bcHotColorTo, To);
}

void TOmniBar::SetThemeBuffer(const TThemeBuffer &Buffer, bool TabMode) {
  // A source entry of clNone leaves the bar's own colour unchanged. take always reads from Buffer
  // and never from FThemeBuffer, so the order of the calls below does not change the result.
  const auto take = [&](TBarColor Target, TBarColor Source) {
    if (Buffer[Source] != clNone)
      FThemeBuffer[Target] = Buffer[Source];
  };
  for (TBarColor direct :
       {bcBorderColor, bcColorFrom, bcColorTo, bcDisabledColorFrom, bcDisabledColorTo})
    take(direct, direct);
  if (!TabMode) {
    for (TBarColor direct : {bcSelectedColorFrom, bcSelectedColorTo, bcSelectedFontColor})
      take(direct, direct);
  } else {
    // In tab mode the selected gradient gets the source's selected text colour at both ends, which
    // makes it flat, and the selected text gets the source's normal ColorFrom.
    take(bcSelectedColorFrom, bcSelectedFontColor);
    take(bcSelectedColorTo, bcSelectedFontColor);
    take(bcSelectedFontColor, bcColorFrom);
  }
  for (TBarColor direct : {bcHotColorFrom, bcHotColorTo, bcFontColor, bcDisabledFontColor,
                           bcHotFontColor, bcSelectionBarColor})
    take(direct, direct);
  SaveThemeBuffer();
  UpdateColor();
  update();
}

void TOmniBar::SaveThemeBuffer() {
  FBakThemeBuffer = FThemeBuffer;
}

void TOmniBar::RestoreThemeBuffer() {
  FThemeBuffer = FBakThemeBuffer;
  UpdateColor();
  update();
}

void TOmniBar::SetLuminosityScale(int Value) {
  // The scale is clamped to -1000 .. 999 before it is passed to AdjustLuma.
  FLuminosityScale = std::clamp(Value, -1000, 999);
  UpdateColor();
  update();
}
void TOmniBar::SetBorderLuminosityScale(int Value) {
  // The border colour is not part of the palette, so repainting is enough and UpdateColor is not
  // needed.
  FBorderLuminosityScale = std::clamp(Value, -1000, 999);
  update();
}
void TOmniBar::SetDisabledBitmapFactors(const TDisabledBitmapFactors &Value) {
  FDisabledBitmapFactors = Value;
  update();
}
void TOmniBar::SetDrawFocusRect(bool Value) {
  FDrawFocusRect = Value;
  update();
}

COLORREF TOmniBar::BackgroundColor() const {
  // Disabled beats selected. Only the normal colour is adjusted by the luminosity scale here, even
  // though paintEvent also adjusts the disabled colours.
  if (!isEnabled())
    return FThemeBuffer[bcDisabledColorFrom];
  if (FSelected)
    return FThemeBuffer[bcSelectedColorFrom];
  return AdjustLuma(FThemeBuffer[bcColorFrom], FLuminosityScale);
}

void TOmniBar::UpdateColor() {
  // Window and WindowText are set so that child widgets which take their colours from the palette
  // match the bar's current background and text.
  QPalette colors = palette();
  colors.setColor(QPalette::Window, ToQColor(BackgroundColor()));
  colors.setColor(QPalette::WindowText, ToQColor(FThemeBuffer[bcFontColor]));
  setPalette(colors);
}

void TOmniBar::Changed() {
  // AdjustWidth does nothing unless AutoWidth is set, so without it this is only a repaint.
  AdjustWidth();
  update();
}

// ---- Text

void TOmniBar::SetCaption(const QString &Value) {
  // An unchanged caption returns early, so setting the same text does not trigger a width change
  // or a repaint.
  if (Value == FCaption)
    return;
  FCaption = Value;
  Changed();
}
void TOmniBar::SetAlignment(Qt::Alignment Value) {
  // Vertical bits are dropped, because TextFlags always adds Qt::AlignTop.
  FAlignment = Value & Qt::AlignHorizontal_Mask;
  Changed();
}
void TOmniBar::SetShowCaption(bool Value) {
  FShowCaption = Value;
  update();
}
void TOmniBar::SetWordWrapMode(TWordWrapMode Value) {
  FWordWrapMode = Value;
  Changed();
}
void TOmniBar::SetIndents(int Left, int Right, int Top) {
  FLeftIndent = Left;
  FRightIndent = Right;
  FTopIndent = Top;
  Changed();
}
void TOmniBar::SetVertTextOffset(int Value) {
  FVertTextOffset = Value;
  update();
}

COLORREF TOmniBar::FontColor() const {
  return FThemeBuffer[bcFontColor];
}

void TOmniBar::SetFontColors(COLORREF Normal, COLORREF Disabled, COLORREF Selected, COLORREF Hot) {
  FThemeBuffer[bcFontColor] = Normal;
  FThemeBuffer[bcDisabledFontColor] = Disabled;
  FThemeBuffer[bcSelectedFontColor] = Selected;
  FThemeBuffer[bcHotFontColor] = Hot;
  SaveThemeBuffer();
  UpdateColor();
  update();
}

int TOmniBar::TextFlags() const {
  int flags = static_cast<int>(FAlignment) | Qt::AlignTop;
  // Only wwmBreak wraps; the ellipsis modes shorten the text in ShownText instead.
  if (FWordWrapMode == wwmBreak)
    flags |= Qt::TextWordWrap;
  return flags;
}

QString TOmniBar::ShownText(const QFontMetrics &Metrics, int Width) const {
  switch (FWordWrapMode) {
  case wwmPathEllipsis:
    // wwmWordEllipsis and wwmEndEllipsis both elide at the right. wwmNone and wwmBreak return the
    // whole caption, and wwmBreak then relies on the wrap flag from TextFlags.
    return Metrics.elidedText(FCaption, Qt::ElideMiddle, Width);
  case wwmWordEllipsis:
  case wwmEndEllipsis:
    return Metrics.elidedText(FCaption, Qt::ElideRight, Width);
  default:
    return FCaption;
  }
}

int TOmniBar::CaptionWidth() const {
  // A box 100000 pixels wide means word wrap hardly ever breaks a line, so the width measured is
  // roughly that of the longest explicit line.
  return fontMetrics().boundingRect(QRect(0, 0, 100000, height()), TextFlags(), FCaption).width();
}

// ---- Image

void TOmniBar::SetImages(const TImageList *Value) {
  FImages = Value;
  Changed();
}
void TOmniBar::SetImageIndex(int Value) {
  FImageIndex = Value;
  Changed();
}
void TOmniBar::SetImageAlign(TImageAlign Value) {
  FImageAlign = Value;
  Changed();
}
void TOmniBar::SetUseApplicationIcon(bool Value) {
  FUseApplicationIcon = Value;
  if (Value)
    FUseWindowIcon = false;
  Changed();
}
void TOmniBar::SetUseWindowIcon(bool Value) {
  FUseWindowIcon = Value;
  if (Value)
    FUseApplicationIcon = false;
  Changed();
}
void TOmniBar::SetUseApplicationIconSize(int Value) {
  FUseApplicationIconSize = Value;
  Changed();
}

QIcon TOmniBar::CurrentIcon() const {
  // The application icon comes first, then the window icon, then the image list entry. An index
  // outside the list gives a null icon, which paintEvent then skips.
  if (FUseApplicationIcon)
    return QApplication::windowIcon();
  if (FUseWindowIcon)
    return window()->windowIcon();
  if (FImages && FImageIndex >= 0 && FImageIndex < FImages->Icons.size())
    return FImages->Icons[FImageIndex];
  return {};
}

int TOmniBar::IconWidth() const {
  if (FUseApplicationIcon)
    return FUseApplicationIconSize;
  // The window icon always counts as 32 by 32, whatever its real size.
  if (FUseWindowIcon)
    return 32;
  return FImages && FImageIndex >= 0 ? FImages->Size.width() : 0;
}

int TOmniBar::IconHeight() const {
  if (FUseApplicationIcon)
    return FUseApplicationIconSize;
  if (FUseWindowIcon)
    return 32;
  return FImages && FImageIndex >= 0 ? FImages->Size.height() : 0;
}

// ---- Width

void TOmniBar::SetAutoWidth(bool Value) {
  FAutoWidth = Value;
  AdjustWidth();
}

void TOmniBar::AdjustWidth() {
  if (!FAutoWidth)
    return;
  // The extra 5 pixels are padding after the caption. For example, a caption of 60 pixels with
  // indents of 5 and 5 gives 75. A 16-pixel icon on the left adds 16 + 5 for 96 in all, while a
  // top icon only raises the width to icon + indents (26), so the width stays 75.
  int width = CaptionWidth() + FLeftIndent + FRightIndent + 5;
  if (const int icon = IconWidth(); icon > 0)
    width = FImageAlign == iaTop ? std::max(width, icon + FLeftIndent + FRightIndent)
                                 : width + icon + 5;
  // setFixedWidth sets both the minimum and the maximum width, so layouts cannot stretch the bar
  // while AutoWidth is set.
  setFixedWidth(width);
}

void TOmniBar::ResetWidth() {
  // Unlike AdjustWidth, this adds no 5-pixel gaps, and resize leaves the minimum and maximum
  // widths as they are.
  int width = fontMetrics().horizontalAdvance(FCaption) + FRightIndent + FLeftIndent;
  if (const int icon = IconWidth(); icon > 0) {
    if (FImageAlign != iaTop)
      width += icon;
    else if (width < icon)
      width = icon + FLeftIndent + FRightIndent;
  }
  resize(width, height());
}

// ---- Painting

void TOmniBar::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  // The changes below are made to a copy, so the luminosity scales affect only what is painted and
  // never the stored colours.
  TThemeBuffer colors = FThemeBuffer;
  for (TBarColor background : {bcColorFrom, bcColorTo, bcDisabledColorFrom, bcDisabledColorTo})
    colors[background] = AdjustLuma(colors[background], FLuminosityScale);
  for (TBarColor text : {bcFontColor, bcDisabledFontColor})
    colors[text] = AdjustLuma(colors[text], -FLuminosityScale);
  colors[bcBorderColor] = AdjustLuma(colors[bcBorderColor], FBorderLuminosityScale);

  QRect inner = rect();
  if (FBorder) {
    const TBorderEdges edges = FSelected ? FSelectedBorderEdges : FBorderEdges;
    painter.setPen(ToQColor(colors[bcBorderColor]));
    // Edges are drawn on the outermost pixels. The inner rectangle then gives up one pixel for
    // each drawn edge, so the gradient does not paint over them.
    const int right = width() - 1, bottom = height() - 1;
    if (edges & beLeft)
      painter.drawLine(0, 0, 0, bottom);
    if (edges & beTop)
      painter.drawLine(0, 0, right, 0);
    if (edges & beRight)
      painter.drawLine(right, 0, right, bottom);
    if (edges & beBottom)
      painter.drawLine(0, bottom, right, bottom);
    inner.adjust(edges & beLeft ? 1 : 0, edges & beTop ? 1 : 0, edges & beRight ? -1 : 0,
                 edges & beBottom ? -1 : 0);
  }

  TBarColor from = bcColorFrom, to = bcColorTo, textColor = bcFontColor;
  // Disabled beats selected, and selected beats hot. The hot colours are used only while HotTrack
  // is on.
  if (!isEnabled()) {
    from = bcDisabledColorFrom, to = bcDisabledColorTo, textColor = bcDisabledFontColor;
  } else if (FSelected) {
    from = bcSelectedColorFrom, to = bcSelectedColorTo, textColor = bcSelectedFontColor;
  } else if (FHot && FHotTrack) {
    from = bcHotColorFrom, to = bcHotColorTo, textColor = bcHotFontColor;
  }
  for (const TGradientBand &band :
       GradientBands(inner, colors[from], FColorCount, FGradientDirection, colors[to]))
    painter.fillRect(band.Rect, ToQColor(band.Color));

  if (FSelected && FSelectionBar) {
    const QColor bar = ToQColor(colors[bcSelectionBarColor]);
    const int w = FSelectionBarWidth;
    const auto strip = [&](bool Horizontal, bool AtStart) {
      if (Horizontal)
        painter.fillRect(inner.left(), AtStart ? inner.top() : inner.bottom() - w + 1,
                         inner.width(), w, bar);
      else
        painter.fillRect(AtStart ? inner.left() : inner.right() - w + 1, inner.top(), w,
                         inner.height(), bar);
    };
    // sbpLeftRight and sbpTopBottom each draw two strips. Every strip has the width
    // FSelectionBarWidth and lies inside the border.
    if (FSelectionBarPosition == sbpLeft || FSelectionBarPosition == sbpLeftRight)
      strip(false, true);
    if (FSelectionBarPosition == sbpRight || FSelectionBarPosition == sbpLeftRight)
      strip(false, false);
    if (FSelectionBarPosition == sbpTop || FSelectionBarPosition == sbpTopBottom)
      strip(true, true);
    if (FSelectionBarPosition == sbpBottom || FSelectionBarPosition == sbpTopBottom)
      strip(true, false);
  }

  // The content area starts from the whole rectangle, not from the inner one, and only the indents
  // are taken off; the bottom edge stays as it is.
  QRect content = rect().adjusted(FLeftIndent, FTopIndent, -FRightIndent, 0);
  const QFontMetrics metrics = fontMetrics();
  const QIcon icon = CurrentIcon();
  const int iconWidth = IconWidth(), iconHeight = IconHeight();
  if (iconWidth > 0 && !icon.isNull()) {
    // The icon is centred vertically on the taller of the icon and the caption's first text block.
    const int lineHeight =
        std::max(iconHeight, metrics.boundingRect(content, TextFlags(), FCaption).height());
    const int top = content.top() + (lineHeight - iconHeight) / 2;
    int left = content.left();
    if (FImageAlign == iaLeft) {
      content.setLeft(content.left() + iconWidth + 5);
    } else if (FImageAlign == iaRight) {
      left = content.right() + 1 - iconWidth;
      content.setRight(content.right() - iconWidth - 5);
    } else {
      left = content.left() + (content.width() - iconWidth) / 2;
      // A top icon is centred horizontally, and the text then starts 5 pixels below it.
      content.setTop(content.top() + iconHeight + 5);
    }
    const QSize size(iconWidth, iconHeight);
    // Application and window icons are always painted in colour. Only image-list icons are greyed
    // when the bar is disabled.
    if (isEnabled() || FUseApplicationIcon || FUseWindowIcon) {
      icon.paint(&painter, QRect(QPoint(left, top), size));
    } else {
      const qreal ratio = devicePixelRatioF();
      // The icon is drawn at the device pixel ratio onto the disabled background colour. That
      // colour is the key MakeDisabled keeps, so the background stays and only the icon's pixels
      // turn grey.
      QImage picture(size * ratio, QImage::Format_ARGB32);
      picture.setDevicePixelRatio(ratio);
      picture.fill(ToQColor(colors[bcDisabledColorFrom]));
      {
        QPainter iconPainter(&picture);
        icon.paint(&iconPainter, QRect(QPoint(0, 0), size));
      }
      // Converting to RGB32 drops the alpha of 0 that MakeDisabled gives the grey pixels, so they
      // are drawn opaque.
      QImage grey = MakeDisabled(picture, colors[bcDisabledColorFrom], FDisabledBitmapFactors)
                        .convertToFormat(QImage::Format_RGB32);
      grey.setDevicePixelRatio(ratio);
      painter.drawImage(QPoint(left, top), grey);
    }
  }

  if (FShowCaption && !FCaption.isEmpty()) {
    QRect text = content;
    text.setTop(text.top() + FVertTextOffset);
    // The text box reaches down to the bottom of the inner area, because the content area keeps
    // the full height.
    text.setBottom(inner.bottom());
    painter.setPen(ToQColor(colors[textColor]));
    painter.setFont(font());
    painter.drawText(text, TextFlags(), ShownText(metrics, text.width()));
  }

  if (hasFocus() && FDrawFocusRect) {
    painter.setPen(QPen(ToQColor(colors[textColor]), 1, Qt::DotLine));
    // The rectangle is made one pixel smaller on the right and bottom so that the 1-pixel pen
    // stays inside the inner area.
    painter.drawRect(inner.adjusted(0, 0, -1, -1));
  }
  emit AfterPaint(this);
}

// ---- Mouse and keyboard

void TOmniBar::enterEvent(QEnterEvent *Event) {
  FHot = true;
  update();
  QWidget::enterEvent(Event);
}

void TOmniBar::leaveEvent(QEvent *Event) {
  FHot = false;
  update();
  QWidget::leaveEvent(Event);
}

void TOmniBar::mousePressEvent(QMouseEvent *Event) {
  if (Event->button() == Qt::LeftButton) {
    // Clicking gives the bar focus unless its focus policy is Qt::NoFocus.
    if (focusPolicy() != Qt::NoFocus)
      setFocus(Qt::MouseFocusReason);
    FPressed = true;
    if (FButtonMode)
      SetSelected(true);
    // The menu is placed under the bar's bottom-left corner. Because FPressed is cleared first,
    // the release after the menu closes cannot emit Click, and the early return keeps MouseDown
    // from being sent twice.
    if (rect().contains(Event->position().toPoint()) && FDropDownMenu) {
      // The press is told before the menu runs its own loop, which takes the release.
      FPressed = false;
      emit MouseDown(this, Event->button(), Event->position().toPoint());
      FDropDownMenu->exec(mapToGlobal(QPoint(0, height())));
      // After exec returns, a bar selected by button mode shows as unselected again.
      SetSelected(false);
      return;
    }
    if (FMoveMode != mmNone && !FMoving) {
      FMoving = true;
      // A drag starts only when a later move comes from a point other than this one.
      FMovePoint = Event->globalPosition().toPoint();
    }
  }
  emit MouseDown(this, Event->button(), Event->position().toPoint());
}

void TOmniBar::mouseMoveEvent(QMouseEvent *Event) {
  const QPoint at = Event->globalPosition().toPoint();
  if (FMoving && at != FMovePoint) {
    FMoving = false;
    // Clearing FPressed means the release that ends a drag does not emit Click.
    FPressed = false;
    emit DragStarted(this, at);
    // The window manager moves the window when it can; without one the bar moves it itself.
    QWindow *handle = FMoveMode == mmForm ? window()->windowHandle() : nullptr;
    if (!handle || !handle->startSystemMove()) {
      if (QWidget *target = MoveTarget()) {
        FDragging = true;
        // The offset is the distance between the pointer and the target's position, in whatever
        // coordinates pos() uses. Moving to at - offset therefore shifts the target by the
        // pointer's delta: a target at (100, 50), pressed at (300, 200) and moved to (310, 205),
        // goes to (110, 55).
        FDragOffset = at - target->pos();
      }
    }
  } else if (FDragging) {
    if (QWidget *target = MoveTarget())
      target->move(at - FDragOffset);
  }
  QWidget::mouseMoveEvent(Event);
}

QWidget *TOmniBar::MoveTarget() {
  switch (FMoveMode) {
  case mmSelf:
    return this;
  case mmForm:
    return window();
  default:
    // mmParent and mmNone both give the parent, but mmNone never starts a drag because
    // mousePressEvent only sets FMoving when the mode is not mmNone.
    return parentWidget();
  }
}

void TOmniBar::mouseReleaseEvent(QMouseEvent *Event) {
  // Whether this is a click is decided before the flags are cleared. It needs a left button that
  // was pressed on the bar, with no drag or menu since then, and released inside the bar.
  const bool click =
      FPressed && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
  FMoving = false;
  FDragging = false;
  FPressed = false;
  emit MouseUp(this, Event->button(), Event->position().toPoint());
  // An ungrouped button (group 0) is deselected on release, so it works as a push button. A
  // grouped one stays selected, so it works as a toggle.
  if (Event->button() == Qt::LeftButton && FButtonMode && FGroupIndex == 0)
    SetSelected(false);
  if (click)
    emit Click(this);
}

void TOmniBar::mouseDoubleClickEvent(QMouseEvent *Event) {
  // Clearing FMoving means a move after the double-click does not start a drag. FPressed is not
  // set here, so the release that follows does not emit Click.
  FMoving = false;
  if (Event->button() == Qt::LeftButton)
    emit DblClick(this);
}

void TOmniBar::keyPressEvent(QKeyEvent *Event) {
  // The base class runs first. Return or Enter counts only without Shift, Ctrl or Alt.
  QWidget::keyPressEvent(Event);
  if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
      (Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
    if (FDropDownMenu) // the keyboard's way into the drop-down menu
      FDropDownMenu->popup(mapToGlobal(QPoint(0, height())));
    else
      emit Click(this);
  }
}

void TOmniBar::focusInEvent(QFocusEvent *Event) {
  QWidget::focusInEvent(Event);
  update();
}

void TOmniBar::focusOutEvent(QFocusEvent *Event) {
  QWidget::focusOutEvent(Event);
  if (FDrawFocusRect)
    update();
}

void TOmniBar::changeEvent(QEvent *Event) {
  QWidget::changeEvent(Event);
  if (Event->type() == QEvent::EnabledChange) {
    // A bar that is disabled or enabled loses its selection. The signal comes after that, and the
    // palette is then rebuilt for the new state.
    if (FSelected)
      SetSelected(false);
    emit EnabledChanged(this);
    UpdateColor();
    update();
  } else if (Event->type() == QEvent::FontChange) {
    // A new font changes the caption's size, so the width is worked out again.
    Changed();
  }
}

// ---- Selection

void TOmniBar::SetHotTrack(bool Value) {
  FHotTrack = Value;
  update();
}
void TOmniBar::SetSelectionBar(bool Value) {
  FSelectionBar = Value;
  update();
}
void TOmniBar::SetSelectionBarPosition(TSelectionBarPosition Value) {
  FSelectionBarPosition = Value;
  update();
}
void TOmniBar::SetSelectionBarWidth(int Value) {
  FSelectionBarWidth = Value;
  update();
}

QMenu *TOmniBar::DropDownMenu() const {
  return FDropDownMenu;
}

void TOmniBar::SetDropDownMenu(QMenu *Value) {
  FDropDownMenu = Value;
}

QList<TOmniBar *> TOmniBar::GroupSiblings() const {
  QList<TOmniBar *> siblings;
  // Group 0 or a negative group has no siblings. Siblings are only the bar's parent's direct
  // children with the same group index.
  if (FGroupIndex <= 0 || !parentWidget())
    return siblings;
  for (TOmniBar *bar : parentWidget()->findChildren<TOmniBar *>(Qt::FindDirectChildrenOnly))
    if (bar != this && bar->FGroupIndex == FGroupIndex)
      siblings << bar;
  return siblings;
}

void TOmniBar::SetSelected(bool Value) {
  const QList<TOmniBar *> siblings = GroupSiblings();
  bool value = Value;
  // Selecting a grouped bar that is already selected and has no siblings deselects it. Where there
  // are siblings, selecting it again keeps it selected.
  if (Value == FSelected && FSelected && FGroupIndex > 0 && siblings.isEmpty())
    value = !FSelected; // a lone grouped bar toggles
  const bool changed = value != FSelected;
  FSelected = value;
  UpdateColor();
  AdjustWidth();
  update();
  // Each selected sibling is deselected by a call to its own SetSelected(false). That call selects
  // nothing, so the recursion ends after one level.
  if (FSelected)
    for (TOmniBar *sibling : siblings)
      if (sibling->FSelected)
        sibling->SetSelected(false);
  // The palette, width and repaint are always refreshed, but SelectedChanged is emitted only when
  // the state has changed.
  if (changed)
    emit SelectedChanged(this);
}

// ---- Collapsing

void TOmniBar::SetCompactSize(int Value) {
  // The compact size is capped at the opened size. For example, with an opened size of 200,
  // SetCompactSize(250) gives 200, so raise the opened size first.
  FCompactSize = std::min(Value, FOpenedSize);
}

void TOmniBar::SetOpenedSize(int Value) {
  // The opened size is at least the compact size. When a maximum width has been set, it is also
  // capped at that width.
  FOpenedSize = std::max(Value, FCompactSize);
  if (maximumWidth() < QWIDGETSIZE_MAX)
    FOpenedSize = std::min(FOpenedSize, maximumWidth());
}

void TOmniBar::SetOpened(bool Value) {
  if (Value)
    Open();
  else
    Close();
}

void TOmniBar::SetViewSize(int Size) {
  // setFixedWidth and setFixedHeight set both the minimum and the maximum, so the bar keeps the
  // size it gets here.
  if (FCollapseWidth)
    setFixedWidth(Size);
  else
    setFixedHeight(Size);
}

void TOmniBar::Open() {
  emit BeforeOpen(this);
  // The state is vsOpening only while SetViewSize runs, so the resize events sent during it can
  // see that the bar is opening. Both signals are emitted synchronously on either side.
  FViewState = vsOpening;
  SetViewSize(FOpenedSize);
  FViewState = vsOpened;
  emit AfterOpen(this);
}

void TOmniBar::Close() {
  emit BeforeClose(this);
  FViewState = vsClosing;
  // csCollapse shrinks the bar to 0 and csCompact to CompactSize.
  SetViewSize(FCloseStyle == csCompact ? FCompactSize : 0);
  FViewState = vsClosed;
  emit AfterClose(this);
}

// ---- Child controls

namespace {

template <typename Action>
void ForEachChild(QWidget *Bar, std::initializer_list<QWidget *> Excluded, Action Act) {
  // Only direct children are visited, and excluded widgets are matched by pointer.
  for (QWidget *child : Bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
    if (std::find(Excluded.begin(), Excluded.end(), child) == Excluded.end())
      Act(child);
}

} // namespace

void TOmniBar::DisableControls(std::initializer_list<QWidget *> Excluded) {
  ForEachChild(this, Excluded, [](QWidget *Child) { Child->setEnabled(false); });
}
void TOmniBar::EnableControls(std::initializer_list<QWidget *> Excluded) {
  ForEachChild(this, Excluded, [](QWidget *Child) { Child->setEnabled(true); });
}
void TOmniBar::HideControls(std::initializer_list<QWidget *> Excluded) {
  ForEachChild(this, Excluded, [](QWidget *Child) { Child->hide(); });
}
void TOmniBar::ShowControls(std::initializer_list<QWidget *> Excluded) {
  ForEachChild(this, Excluded, [](QWidget *Child) { Child->show(); });
}

QRect TOmniBar::ChildArea() const {
  QRect area = rect();
  // The area shrinks only when both Border and BorderOutline are set. It takes off the same edges
  // paintEvent draws for the current selection state.
  if (FBorder && FBorderOutline) {
    const TBorderEdges edges = FSelected ? FSelectedBorderEdges : FBorderEdges;
    area.adjust(edges & beLeft ? 1 : 0, edges & beTop ? 1 : 0, edges & beRight ? -1 : 0,
                edges & beBottom ? -1 : 0);
  }
  return area;
}

} // namespace glyx
