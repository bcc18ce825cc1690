// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TOmniBar: an owner-drawn bar that serves as caption bar, window button, panel header and status
// panel. It fills its background with a colour or a gradient that follows its state (normal,
// hot, selected, disabled), draws optional border edges, an icon and a caption, and can act as a
// push or toggle button, open a drop-down menu, drag its window, size itself to its caption and
// collapse. Colours are platform colour values (blue in the high byte).
#include "components/Colors.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <initializer_list>
#include <vector>

class QMenu;

namespace glyx {

enum TMoveMode { mmNone, mmForm, mmSelf, mmParent };
enum TBorderEdge { beLeft = 1, beTop = 2, beRight = 4, beBottom = 8 };
using TBorderEdges = int;
constexpr TBorderEdges AllBorderEdges = beLeft | beTop | beRight | beBottom;
enum TImageAlign { iaLeft, iaRight, iaTop };
enum TWordWrapMode { wwmNone, wwmBreak, wwmPathEllipsis, wwmWordEllipsis, wwmEndEllipsis };
enum TGradientDirection { gdTopToBottom, gdBottomToTop, gdLeftToRight, gdRightToLeft };
enum TSelectionBarPosition { sbpLeft, sbpRight, sbpTop, sbpBottom, sbpLeftRight, sbpTopBottom };
enum TCloseStyle { csCollapse, csCompact };
enum TViewState { vsOpened, vsOpening, vsClosed, vsClosing };

// The indexed colours of a bar (the first ten are also its Color(Index) properties).
enum TBarColor {
  bcBorderColor,
  bcColorFrom,
  bcColorTo,
  bcDisabledColorFrom,
  bcDisabledColorTo,
  bcSelectedColorFrom,
  bcSelectedColorTo,
  bcHotColorFrom,
  bcHotColorTo,
  bcSelectionBarColor,
  bcFontColor,
  bcDisabledFontColor,
  bcSelectedFontColor,
  bcHotFontColor,
};
using TThemeBuffer = std::array<COLORREF, 14>;
void ClearThemeBuffer(TThemeBuffer &Buffer); // every entry "none"

// Pictures of one size, addressed by index; an empty icon stands for an unused index.
struct TImageList {
  QSize Size{16, 16};
  QList<QIcon> Icons;
};

// One band of a gradient fill.
struct TGradientBand {
  QRect Rect;
  COLORREF Color;
};
// The bands that fill Rect from From to To in at most Count steps.
std::vector<TGradientBand> GradientBands(const QRect &Rect, COLORREF From, int Count,
                                         TGradientDirection Direction, COLORREF To);

// The grey weights of disabled icons.
struct TDisabledBitmapFactors {
  double RedFactor = 0.299;
  double GreenFactor = 0.587;
  double BlueFactor = 0.114;
  bool Enabled = true;
};
// The picture in grey, keeping the pixels of the Key colour; the grey pixels get alpha 0.
QImage MakeDisabled(const QImage &Source, COLORREF Key, const TDisabledBitmapFactors &Factors);

class TOmniBar : public QWidget {
  Q_OBJECT
public:
  explicit TOmniBar(QWidget *Parent = nullptr);

  // ---- Look
  bool Border() const { return FBorder; }
  void SetBorder(bool Value);
  TBorderEdges BorderEdges() const { return FBorderEdges; }
  void SetBorderEdges(TBorderEdges Value);
  TBorderEdges SelectedBorderEdges() const { return FSelectedBorderEdges; }
  void SetSelectedBorderEdges(TBorderEdges Value);
  bool BorderOutline() const { return FBorderOutline; }
  void SetBorderOutline(bool Value);
  TGradientDirection GradientDirection() const { return FGradientDirection; }
  void SetGradientDirection(TGradientDirection Value);
  int ColorCount() const { return FColorCount; }
  void SetColorCount(int Value);
  // Colours 0 .. 9 of TBarColor; other indexes read 0 and ignore writes.
  COLORREF Color(int Index) const;
  void SetColor(int Index, COLORREF Value);
  COLORREF ColorFrom() const { return Color(bcColorFrom); }
  COLORREF ColorTo() const { return Color(bcColorTo); }
  COLORREF HotColorFrom() const { return Color(bcHotColorFrom); }
  COLORREF SelectedColorFrom() const { return Color(bcSelectedColorFrom); }
  // Write the normal, selected or hot pair; "none" leaves a colour unchanged.
  void SetColors(COLORREF From, COLORREF To);
  void SetSelectedColors(COLORREF From, COLORREF To);
  void SetHotColors(COLORREF From, COLORREF To);
  void SetThemeBuffer(const TThemeBuffer &Buffer, bool TabMode);
  TThemeBuffer GetThemeBuffer() const { return FThemeBuffer; }
  void RestoreThemeBuffer();
  int LuminosityScale() const { return FLuminosityScale; }
  void SetLuminosityScale(int Value);
  int BorderLuminosityScale() const { return FBorderLuminosityScale; }
  void SetBorderLuminosityScale(int Value);
  TDisabledBitmapFactors DisabledBitmapFactors() const { return FDisabledBitmapFactors; }
  void SetDisabledBitmapFactors(const TDisabledBitmapFactors &Value);
  bool DrawFocusRect() const { return FDrawFocusRect; }
  void SetDrawFocusRect(bool Value);

  // ---- Text
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &Value);
  Qt::Alignment Alignment() const { return FAlignment; }
  void SetAlignment(Qt::Alignment Value); // Qt::AlignLeft, AlignRight or AlignHCenter
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);
  TWordWrapMode WordWrapMode() const { return FWordWrapMode; }
  void SetWordWrapMode(TWordWrapMode Value);
  void SetIndents(int Left, int Right, int Top);
  int LeftIndent() const { return FLeftIndent; }
  int RightIndent() const { return FRightIndent; }
  int TopIndent() const { return FTopIndent; }
  int VertTextOffset() const { return FVertTextOffset; }
  void SetVertTextOffset(int Value);
  // The text colours of the states (entries 10 .. 13 of the theme buffer).
  void SetFontColors(COLORREF Normal, COLORREF Disabled, COLORREF Selected, COLORREF Hot);
  COLORREF FontColor() const;

  // ---- Image
  const TImageList *Images() const { return FImages; }
  void SetImages(const TImageList *Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  TImageAlign ImageAlign() const { return FImageAlign; }
  void SetImageAlign(TImageAlign Value);
  bool UseApplicationIcon() const { return FUseApplicationIcon; }
  void SetUseApplicationIcon(bool Value);
  bool UseWindowIcon() const { return FUseWindowIcon; }
  void SetUseWindowIcon(bool Value);
  int UseApplicationIconSize() const { return FUseApplicationIconSize; }
  void SetUseApplicationIconSize(int Value);
  int IconWidth() const;
  int IconHeight() const;

  // ---- Behaviour
  bool ButtonMode() const { return FButtonMode; }
  void SetButtonMode(bool Value) { FButtonMode = Value; }
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value);
  bool Hot() const { return FHot; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value) { FGroupIndex = Value; }
  bool SelectionBar() const { return FSelectionBar; }
  void SetSelectionBar(bool Value);
  TSelectionBarPosition SelectionBarPosition() const { return FSelectionBarPosition; }
  void SetSelectionBarPosition(TSelectionBarPosition Value);
  int SelectionBarWidth() const { return FSelectionBarWidth; }
  void SetSelectionBarWidth(int Value);
  QMenu *DropDownMenu() const;
  void SetDropDownMenu(QMenu *Value);
  TMoveMode MoveMode() const { return FMoveMode; }
  void SetMoveMode(TMoveMode Value) { FMoveMode = Value; }
  bool AutoWidth() const { return FAutoWidth; }
  void SetAutoWidth(bool Value);
  // Sets the width to the caption's (and the icon's) needs when AutoWidth is set.
  void AdjustWidth();
  // Width = caption width + indents (+ the icon).
  void ResetWidth();

  // ---- Collapsing: the height (or, with CollapseWidth, the width) goes to 0 or CompactSize.
  TCloseStyle CloseStyle() const { return FCloseStyle; }
  void SetCloseStyle(TCloseStyle Value) { FCloseStyle = Value; }
  int CompactSize() const { return FCompactSize; }
  void SetCompactSize(int Value);
  int OpenedSize() const { return FOpenedSize; }
  void SetOpenedSize(int Value);
  bool CollapseWidth() const { return FCollapseWidth; }
  void SetCollapseWidth(bool Value) { FCollapseWidth = Value; }
  TViewState ViewState() const { return FViewState; }
  bool Opened() const { return FViewState == vsOpened; }
  void SetOpened(bool Value);
  void Open();
  void Close();

  // Child controls, all but the excluded ones.
  void DisableControls(std::initializer_list<QWidget *> Excluded = {});
  void EnableControls(std::initializer_list<QWidget *> Excluded = {});
  void HideControls(std::initializer_list<QWidget *> Excluded = {});
  void ShowControls(std::initializer_list<QWidget *> Excluded = {});
  // The area for child controls: the client area less the drawn border edges.
  QRect ChildArea() const;

  // The background the bar's state shows (what child controls with the parent's colour follow).
  COLORREF BackgroundColor() const;
  QSize sizeHint() const override;

signals:
  void Click(TOmniBar *Sender);
  void DblClick(TOmniBar *Sender);
  void MouseDown(TOmniBar *Sender, Qt::MouseButton Button, const QPoint &At);
  void MouseUp(TOmniBar *Sender, Qt::MouseButton Button, const QPoint &At);
  void SelectedChanged(TOmniBar *Sender);
  void EnabledChanged(TOmniBar *Sender);
  void AfterPaint(TOmniBar *Sender);
  void BeforeClose(TOmniBar *Sender);
  void AfterClose(TOmniBar *Sender);
  void BeforeOpen(TOmniBar *Sender);
  void AfterOpen(TOmniBar *Sender);
  // A press and a move start a drag of the window (or of the bar), the pointer at GlobalAt; told
  // before the system or the bar moves anything, so that a handler may first restore the window.
  void DragStarted(TOmniBar *Sender, const QPoint &GlobalAt);

protected:
  void paintEvent(QPaintEvent *Event) override;
  void enterEvent(QEnterEvent *Event) override;
  void leaveEvent(QEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
  void mouseMoveEvent(QMouseEvent *Event) override;
  void mouseReleaseEvent(QMouseEvent *Event) override;
  void mouseDoubleClickEvent(QMouseEvent *Event) override;
  void keyPressEvent(QKeyEvent *Event) override;
  void focusInEvent(QFocusEvent *Event) override;
  void focusOutEvent(QFocusEvent *Event) override;
  void changeEvent(QEvent *Event) override;

private:
  // What a drag moves: the bar, its parent or its window, by the move mode.
  QWidget *MoveTarget();
  void SaveThemeBuffer();
  void UpdateColor();
  void Changed(); // width and paint after a change of look or content
  QIcon CurrentIcon() const;
  int TextFlags() const;
  QString ShownText(const QFontMetrics &Metrics, int Width) const;
  int CaptionWidth() const;
  QList<TOmniBar *> GroupSiblings() const;
  void SetViewSize(int Size);

  TThemeBuffer FThemeBuffer{};
  TThemeBuffer FBakThemeBuffer{};
  bool FBorder = false;
  TBorderEdges FBorderEdges = AllBorderEdges;
  TBorderEdges FSelectedBorderEdges = AllBorderEdges;
  bool FBorderOutline = true;
  TGradientDirection FGradientDirection = gdTopToBottom;
  int FColorCount = 255;
  int FLuminosityScale = 0;
  int FBorderLuminosityScale = 0;
  TDisabledBitmapFactors FDisabledBitmapFactors;
  bool FDrawFocusRect = true;

  QString FCaption;
  Qt::Alignment FAlignment = Qt::AlignLeft;
  bool FShowCaption = true;
  TWordWrapMode FWordWrapMode = wwmNone;
  int FLeftIndent = 5;
  int FRightIndent = 5;
  int FTopIndent = 5;
  int FVertTextOffset = 0;

  const TImageList *FImages = nullptr;
  int FImageIndex = -1;
  TImageAlign FImageAlign = iaLeft;
  bool FUseApplicationIcon = false;
  bool FUseWindowIcon = false;
  int FUseApplicationIconSize = 32;

  bool FButtonMode = false;
  bool FHotTrack = false;
  bool FHot = false;
  bool FSelected = false;
  int FGroupIndex = 0;
  bool FSelectionBar = false;
  TSelectionBarPosition FSelectionBarPosition = sbpLeft;
  int FSelectionBarWidth = 3;
  QPointer<QMenu> FDropDownMenu;
  TMoveMode FMoveMode = mmNone;
  bool FAutoWidth = false;
  bool FMoving = false; // a press may start a drag
  QPoint FMovePoint;    // where the button went down (global)
  // The bar, its parent or its window follows the mouse (the window only when the window manager
  // cannot move it).
  bool FDragging = false;
  QPoint FDragOffset;
  bool FPressed = false;

  TCloseStyle FCloseStyle = csCollapse;
  int FCompactSize = 40;
  int FOpenedSize = 200;
  bool FCollapseWidth = false;
  TViewState FViewState = vsOpened;
};

} // namespace glyx
