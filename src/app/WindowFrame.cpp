// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/WindowFrame.h"

#include "components/AboutDlg.h"
#include "platform/gdi/ColorLuma.h"
#include "platform/win/ProcessInfo.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include <array>

// The program's icon, compiled in from data/icons (outside the namespace, as resources are).
static QIcon ApplicationIcon() {
  Q_INIT_RESOURCE(glyphary);
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QString(":/icons/glyphary-%1.png").arg(size), QSize(size, size));
  return icon;
}

namespace glyx {

namespace {

constexpr COLORREF GlyphColor = 0xFBFBFB; // of the window buttons' glyphs

// The glyphs of the window buttons, white, at their image indexes of ilRibbon16.
enum TRibbonImage {
  riClose = 0,
  riMinimize = 1,
  riMaximize = 2,
  riRestore = 3,
  riAbout = 6,
  riTheme = 8,
};

// Draws one 16 x 16 glyph at the given scale.
QPixmap RibbonGlyph(TRibbonImage Image, int Scale) {
  QPixmap glyph(16 * Scale, 16 * Scale);
  glyph.setDevicePixelRatio(Scale);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(ToQColor(GlyphColor), 1.2);
  pen.setCapStyle(Qt::SquareCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  switch (Image) {
  case riClose:
    painter.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    painter.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    break;
  case riMinimize:
    painter.drawLine(QPointF(4, 8.5), QPointF(12, 8.5));
    break;
  case riMaximize:
    painter.drawRect(QRectF(4.5, 4.5, 7, 7));
    break;
  case riRestore:
    painter.drawRect(QRectF(3.5, 6.5, 6, 6));
    painter.drawPolyline(QPolygonF({{6.5, 6.5}, {6.5, 3.5}, {12.5, 3.5}, {12.5, 9.5}, {9.5, 9.5}}));
    break;
  case riAbout: {
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(2.5, 2.5, 11, 11), Qt::AlignCenter, "?");
    break;
  }
  case riTheme: {
    // A drop of paint.
    QPainterPath drop;
    drop.moveTo(8, 2.5);
    drop.cubicTo(8, 2.5, 3.5, 7.5, 3.5, 10);
    drop.cubicTo(3.5, 12.5, 5.5, 13.8, 8, 13.8);
    drop.cubicTo(10.5, 13.8, 12.5, 12.5, 12.5, 10);
    drop.cubicTo(12.5, 7.5, 8, 2.5, 8, 2.5);
    painter.drawPath(drop);
    break;
  }
  }
  return glyph;
}

TImageList RibbonImages() {
  TImageList images;
  images.Size = {16, 16};
  for (int index = 0; index <= riTheme; ++index) {
    QIcon icon; // indexes without a window button stay empty
    if (index <= riRestore || index == riAbout || index == riTheme)
      for (int scale : {1, 2})
        icon.addPixmap(RibbonGlyph(static_cast<TRibbonImage>(index), scale));
    images.Icons << icon;
  }
  return images;
}

struct TTheme {
  const char *Name;    // the menu item's name
  const char *Caption; // the menu item's text
  int Color;           // blue in the high byte
};

// In menu order; an item's tag is its index. The stored theme is the colour, never the name.
constexpr std::array<TTheme, 7> Themes{{
    {"pmBrown", QT_TRANSLATE_NOOP("glyx::TWindowFrame", "Brown"), 670336},
    {"pmWord", QT_TRANSLATE_NOOP("glyx::TWindowFrame", "Blue"), 10114859},
    {"pmExcel", QT_TRANSLATE_NOOP("glyx::TWindowFrame", "Green"), 4616993},
    {"pmPowerPoint", QT_TRANSLATE_NOOP("glyx::TWindowFrame", "Red"), 3296195},
    {"pmDark", QT_TRANSLATE_NOOP("glyx::TWindowFrame", "Dark"), 4866358},
    {"pmGray", QT_TRANSLATE_NOOP("glyx::TWindowFrame", "Gray"), 7955804},
    {"pmVisual", QT_TRANSLATE_NOOP("glyx::TWindowFrame", "Purple"), 8003944},
}};
constexpr int DarkTheme = 4866358;

QPalette DarkPalette() {
  QPalette dark;
  const QColor window(0x2B, 0x2E, 0x33), base(0x20, 0x22, 0x26), text(0xE4, 0xE6, 0xEA);
  const QColor disabled(0x80, 0x84, 0x8A);
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::AlternateBase, window);
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::Button, QColor(0x3A, 0x3E, 0x44));
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::BrightText, Qt::white);
  dark.setColor(QPalette::ToolTipBase, window);
  dark.setColor(QPalette::ToolTipText, text);
  dark.setColor(QPalette::PlaceholderText, disabled);
  dark.setColor(QPalette::Light, QColor(0x4A, 0x4E, 0x55));
  dark.setColor(QPalette::Midlight, QColor(0x40, 0x44, 0x4A));
  dark.setColor(QPalette::Mid, QColor(0x30, 0x33, 0x38));
  dark.setColor(QPalette::Dark, QColor(0x18, 0x1A, 0x1D));
  dark.setColor(QPalette::Shadow, Qt::black);
  dark.setColor(QPalette::Link, QColor(0x7A, 0xB4, 0xF5));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(QPalette::Disabled, role, disabled);
  return dark;
}

// The palette of the desktop, as the program found it before a theme changed it.
const QPalette &DesktopPalette() {
  static const QPalette desktop = QApplication::palette();
  return desktop;
}

// The selection of a list: the light shade where it stands out from the list's background (else
// a deeper one), with readable text on it; in the dark theme a deep shade of the theme colour.
QColor SelectionColor(COLORREF Theme, bool Dark, const QColor &ListBackground) {
  constexpr double Distinct = 1.3; // contrast of a selected row with the others
  if (Dark)
    return ToQColor(AdjustLuma(Theme, 100));
  for (int luma = 500; luma > 0; luma -= 50) {
    const QColor shade = ToQColor(ColorAdjustLuma(Theme & 0xFFFFFF, luma, false));
    if (ContrastRatio(shade, ListBackground) >= Distinct)
      return shade;
  }
  return ToQColor(Theme);
}

// The panel headers' shade: the light one, or a deeper one where the light one would all but
// vanish against the window's background (the Red and Gray themes' lightest shades are nearly
// white).
QColor HeaderColor(COLORREF Theme, const QColor &WindowBackground) {
  constexpr double Distinct = 1.15; // contrast of a header with the window around it
  for (int luma = 500; luma > 0; luma -= 50) {
    const QColor shade = ToQColor(ColorAdjustLuma(Theme, luma, false));
    if (ContrastRatio(shade, WindowBackground) >= Distinct)
      return shade;
  }
  return ToQColor(Theme);
}

// The shade under a hot or pressed window button: the light one, or a deeper one where the light
// one would swallow the button's white glyph.
COLORREF ButtonHighlight(COLORREF Theme) {
  constexpr double Visible = 3; // contrast of a glyph with its background
  for (int luma = 500; luma > 0; luma -= 50) {
    const COLORREF shade = ColorAdjustLuma(Theme, luma, false);
    if (ContrastRatio(ToQColor(shade), ToQColor(GlyphColor)) >= Visible)
      return shade;
  }
  return Theme;
}

} // namespace

TThemeColors ThemeColorsOf(int Color) {
  const auto theme = static_cast<COLORREF>(Color) & 0xFFFFFF;
  TThemeColors colors;
  colors.Dark = Color == DarkTheme;
  colors.Window = colors.Dark ? DarkPalette() : DesktopPalette();
  colors.Light = HeaderColor(theme, colors.Window.color(QPalette::Window));
  colors.Selection = SelectionColor(theme, colors.Dark, colors.Window.color(QPalette::Base));
  colors.SelectionText = TextColorOn(colors.Selection);
  if (colors.Dark)
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      colors.Window.setColor(group, QPalette::Highlight, colors.Selection);
      colors.Window.setColor(group, QPalette::HighlightedText, colors.SelectionText);
    }
  return colors;
}

// Menus, dialogs, message boxes, file dialogs and tooltips take the theme's palette: dark in the
// dark theme, the desktop's own otherwise. The desktop's file dialog cannot be darkened, so the
// dark theme uses the program's own.
void ApplyApplicationPalette(const TThemeColors &Colors) {
  QApplication::setPalette(Colors.Window);
  QToolTip::setPalette(Colors.Window);
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, Colors.Dark);
}

TWindowFrame::TWindowFrame(TLMFlatForm &Form) : QObject(&Form), FForm(Form) {
  BuildCaptionBar();
  BuildStatusBar();
}

QWidget *TWindowFrame::CaptionBarWidget() const {
  return FCaption;
}

QWidget *TWindowFrame::StatusBarWidget() const {
  return FStatusBar;
}

void TWindowFrame::BuildCaptionBar() {
  if (QApplication::windowIcon().isNull())
    QApplication::setWindowIcon(ApplicationIcon());
  FForm.setWindowIcon(QApplication::windowIcon());
  ilRibbon16 = RibbonImages();
  BuildThemeMenu();
  FCaption = new TOmniBar(&FForm);
  FCaption->setObjectName("gbCaption");
  FCaption->setFixedHeight(28);
  FCaption->SetCaption("Glyphary");
  FCaption->SetUseApplicationIcon(true);
  FCaption->SetUseApplicationIconSize(16);
  FCaption->SetMoveMode(mmForm);
  FCaption->SetColorCount(1);
  FCaption->SetColor(bcBorderColor, 0xD4D4D4);
  FCaption->SetFontColors(0xFBFBFB, 0x808080, 0xFBFBFB, 0xFBFBFB);
  connect(FCaption, &TOmniBar::MouseDown, this,
          [this](TOmniBar *, Qt::MouseButton Button, const QPoint &At) {
            gbCaptionMouseDown(Button, At);
          });
  connect(FCaption, &TOmniBar::DblClick, this, [this] { gbCaptionDblClick(); });

  auto *buttons = new QHBoxLayout(FCaption);
  buttons->setContentsMargins(0, 0, 0, 1);
  buttons->setSpacing(0);
  buttons->addStretch(1);
  const auto button = [&](TOmniBar *&Bar, const char *Name, const QString &Hint, int Image) {
    Bar = new TOmniBar(FCaption);
    Bar->setObjectName(Name);
    Bar->setFixedSize(28, 27);
    Bar->setToolTip(Hint);
    Bar->setAccessibleName(Hint);
    Bar->setCursor(Qt::PointingHandCursor);
    Bar->SetButtonMode(true);
    Bar->SetHotTrack(true);
    Bar->SetColorCount(1);
    Bar->SetAlignment(Qt::AlignHCenter);
    Bar->SetImageAlign(iaTop);
    Bar->SetIndents(0, 0, 5);
    Bar->SetImages(&ilRibbon16);
    Bar->SetImageIndex(Image);
    buttons->addWidget(Bar, 0, Qt::AlignTop);
  };
  // From the left; so from the right: Close, Maximise/Restore, Minimise, Theme, About.
  button(FHelp, "gbWinHelp", tr("About"), riAbout);
  button(FTheme, "gbWinTheme", tr("Theme"), riTheme);
  button(FMinimize, "gbWinMin", tr("Minimize"), riMinimize);
  button(FMaximize, "gbWinMax", tr("Maximize/Restore"), riMaximize);
  button(FClose, "gbWinClose", tr("Close"), riClose);
  FTheme->SetDropDownMenu(FThemeMenu);
  // About and the theme menu have no other way from the keyboard: Tab reaches them, Enter runs
  // them.
  for (TOmniBar *bar : {FHelp, FTheme})
    bar->setFocusPolicy(Qt::TabFocus);
  connect(FTheme, &TOmniBar::MouseDown, this,
          [this](TOmniBar *Sender, Qt::MouseButton Button) { gbMouseDown(Sender, Button); });
  connect(FTheme, &TOmniBar::MouseUp, this, [this](TOmniBar *Sender) { gbMouseUp(Sender); });
  connect(FMinimize, &TOmniBar::Click, this, [this] { gbWinMinClick(); });
  FMinimize->setVisible(FForm.CanMinimize()); // nothing minimises without a window manager
  connect(FMaximize, &TOmniBar::Click, this, [this] { gbCaptionDblClick(); });
  connect(FCaption, &TOmniBar::DragStarted, this,
          [this](TOmniBar *, const QPoint &At) { gbCaptionDragStarted(At); });
  connect(FClose, &TOmniBar::Click, this, [this] { gbWinCloseClick(); });
  connect(FHelp, &TOmniBar::Click, this, [this] { gbWinHelpClick(); });
  connect(&FForm, &TLMFlatForm::OnMaximize, this, [this] { FormMaximize(); });
  connect(&FForm, &TLMFlatForm::OnRestore, this, [this] { FormRestore(); });
}

void TWindowFrame::gbCaptionMouseDown(Qt::MouseButton Button, const QPoint &At) {
  const int iconWidth = FCaption->IconWidth(), iconHeight = FCaption->IconHeight();
  if (Button == Qt::LeftButton && At.x() >= 0 && At.y() >= 0 && At.x() < iconWidth &&
      At.y() < iconHeight + 5)
    FForm.ShowSystemMenu(FForm.frameGeometry().topLeft() + QPoint(0, iconHeight + 5));
}

void TWindowFrame::gbCaptionDblClick() {
  FForm.SetWindowState(FForm.WindowState() != Qt::WindowNoState ? Qt::WindowNoState
                                                                : Qt::WindowMaximized);
}

// Without a window manager, a maximised window dragged by its caption goes back to its normal
// size under the pointer, which stays as far along the caption as it was, as desktops do.
void TWindowFrame::gbCaptionDragStarted(const QPoint &GlobalAt) {
  if (FForm.ManagedByPlatform() || FForm.WindowState() != Qt::WindowMaximized)
    return;
  const QRect maximised = FForm.geometry();
  const double along =
      maximised.width() > 0 ? double(GlobalAt.x() - maximised.left()) / maximised.width() : 0.5;
  const int down = GlobalAt.y() - maximised.top();
  FForm.SetWindowState(Qt::WindowNoState);
  FForm.move(GlobalAt.x() - int(along * FForm.width()), GlobalAt.y() - down);
}

void TWindowFrame::FormMaximize() {
  FMaximize->SetImageIndex(riRestore);
}

void TWindowFrame::FormRestore() {
  FMaximize->SetImageIndex(riMaximize);
}

void TWindowFrame::gbWinMinClick() {
  FForm.SetWindowState(Qt::WindowMinimized);
}

void TWindowFrame::gbWinCloseClick() {
  FForm.close();
}

// The about dialog in English and without an update check (no update tag prefix).
void TWindowFrame::gbWinHelpClick() {
  ShowAboutDialog(&FForm, QString(), lngEn);
}

void TWindowFrame::gbMouseDown(TOmniBar *Sender, Qt::MouseButton Button) {
  if (Button == Qt::LeftButton)
    Sender->SetSelected(true);
}

void TWindowFrame::gbMouseUp(TOmniBar *Sender) {
  Sender->SetSelected(false);
}

void TWindowFrame::BuildThemeMenu() {
  FThemeMenu = new QMenu(&FForm);
  FThemeMenu->setObjectName("ThemeMenu");
  auto *group = new QActionGroup(FThemeMenu);
  for (std::size_t tag = 0; tag < Themes.size(); ++tag) {
    QAction *item = FThemeMenu->addAction(tr(Themes[tag].Caption));
    item->setObjectName(Themes[tag].Name);
    item->setData(static_cast<int>(tag));
    item->setCheckable(true);
    item->setChecked(Themes[tag].Color == DefaultThemeColor);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, item] { cmSetTheme(item); });
  }
  connect(FThemeMenu, &QMenu::aboutToShow, this, [this] { ThemeMenuPopup(); });
}

void TWindowFrame::SetTheme(int Color) {
  const auto theme = static_cast<COLORREF>(Color);
  const COLORREF light = ButtonHighlight(theme & 0xFFFFFF);
  const std::array<TOmniBar *, 6> captionBars{FCaption, FMaximize, FMinimize,
                                              FClose,   FHelp,     FTheme};
  for (TOmniBar *bar : captionBars)
    bar->SetColors(theme, theme);
  for (TOmniBar *bar : {FStatusBar, FStatus, FWorkingSet})
    bar->SetColors(theme, theme);
  for (TOmniBar *bar : captionBars) {
    bar->SetHotColors(light, light);
    bar->SetSelectedColors(light, light);
    // A disabled button sits on the bar like the others, its glyph greyed.
    bar->SetColor(bcDisabledColorFrom, theme);
    bar->SetColor(bcDisabledColorTo, theme);
  }
  // The application's palette first: the window's own takes what it does not set from it.
  const TThemeColors colors = ThemeColorsOf(Color);
  ApplyApplicationPalette(colors);
  FForm.setPalette(colors.Window);
  emit ThemeChanged(colors);
}

int TWindowFrame::ThemeColor() const {
  return static_cast<int>(FCaption->ColorFrom());
}

void TWindowFrame::cmSetTheme(const QAction *Sender) {
  const int tag = Sender->data().toInt();
  if (tag >= 0 && tag < static_cast<int>(Themes.size()))
    SetTheme(Themes[static_cast<std::size_t>(tag)].Color);
}

void TWindowFrame::ThemeMenuPopup() {
  const QList<QAction *> items = FThemeMenu->actions();
  // The group keeps one item checked; a colour of none of the themes checks none.
  items.first()->actionGroup()->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
  for (QAction *item : items)
    item->setChecked(Themes[static_cast<std::size_t>(item->data().toInt())].Color == ThemeColor());
  items.first()->actionGroup()->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
}

void TWindowFrame::BuildStatusBar() {
  FStatusBar = new TOmniBar(&FForm);
  FStatusBar->setObjectName("gbStat");
  FStatusBar->setFixedHeight(25);
  FStatusBar->SetColorCount(1);
  FStatusBar->SetColor(bcBorderColor, 0x515151);
  FStatusBar->SetBorder(true);
  FStatusBar->SetBorderEdges(beTop);
  auto *layout = new QHBoxLayout(FStatusBar);
  layout->setContentsMargins(0, 1, 0, 0);
  layout->setSpacing(0);
  FStatus = new TOmniBar(FStatusBar);
  FStatus->setObjectName("gbStat0");
  FStatus->SetWordWrapMode(wwmPathEllipsis);
  FWorkingSet = new TOmniBar(FStatusBar);
  FWorkingSet->setObjectName("gbStat1");
  FWorkingSet->SetAlignment(Qt::AlignHCenter);
  FWorkingSet->SetAutoWidth(true);
  FWorkingSet->setToolTip(tr("Process working set size"));
  // The pictures of thumbnails and other background work change the memory in use between the
  // moments the window itself shows it, so it is also read every few seconds.
  auto *memoryClock = new QTimer(FWorkingSet);
  connect(memoryClock, &QTimer::timeout, this, &TWindowFrame::ShowWorkingSet);
  memoryClock->start(2000);
  for (TOmniBar *panel : {FStatus, FWorkingSet}) {
    panel->SetColorCount(1);
    panel->SetIndents(5, 5, 4);
  }
  connect(FStatus, &TOmniBar::Click, this, [this] { gbStat0Click(); });
  layout->addWidget(FStatus, 1);
  layout->addWidget(FWorkingSet);
}

void TWindowFrame::ShowStatus(const QString &Text) {
  ShowStatusList(Text, {});
}

void TWindowFrame::ShowStatusList(const QString &Text, const TReasonList &List) {
  FStatusList = List;
  FStatus->setCursor(List.IsEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
  FStatus->setToolTip(List.IsEmpty() ? QString() : tr("Click for the list of files and reasons"));
  FStatus->SetCaption(Text);
  FStatus->repaint();
}

void TWindowFrame::gbStat0Click() {
  if (!FStatusList.IsEmpty())
    ShowReasonList(&FForm, FStatusList);
}

void TWindowFrame::ShowWorkingSet() {
  FWorkingSet->SetCaption(tr("%1 MB").arg(GetWorkingSetSize() >> 20));
}

} // namespace glyx
