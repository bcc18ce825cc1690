// The main window's colour themes: one theme colour for the caption bar, the window buttons and
// the status bar, and a lighter shade of it for the headers, the hot and selected buttons and the
// selections of the lists. The "Dark" theme also turns the rest of the window dark.
#include "app/MainWindow.h"

#include "app/FileListView.h"
#include "components/FlipPanel.h"
#include "components/WheelScrollBox.h"
#include "platform/gdi/ColorLuma.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStyle>

#include <array>

namespace glyx {

namespace {

struct TTheme {
  const char *Name;    // the menu item's name
  const char *Caption; // the menu item's text
  int Color;           // blue in the high byte
};

// In menu order; an item's tag is its index.
constexpr std::array<TTheme, 7> Themes{{
    {"pmBrown", "Brown", 670336},
    {"pmWord", "Word", 10114859},
    {"pmExcel", "Excel", 4616993},
    {"pmPowerPoint", "PowerPoint", 3296195},
    {"pmDark", "Dark", 4866358},
    {"pmGray", "Gray", 7955804},
    {"pmVisual", "Visual", 8003944},
}};
constexpr int DarkTheme = 4866358;

void SetRole(QWidget *Widget, QPalette::ColorRole Role, const QColor &Color) {
  QPalette colors = Widget->palette();
  colors.setColor(Role, Color);
  Widget->setPalette(colors);
}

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

} // namespace

void Twnd_glyx_Main::BuildThemeMenu() {
  ThemeMenu = new QMenu(this);
  ThemeMenu->setObjectName("ThemeMenu");
  auto *group = new QActionGroup(ThemeMenu);
  for (std::size_t tag = 0; tag < Themes.size(); ++tag) {
    QAction *item = ThemeMenu->addAction(Themes[tag].Caption);
    item->setObjectName(Themes[tag].Name);
    item->setData(static_cast<int>(tag));
    item->setCheckable(true);
    item->setChecked(Themes[tag].Color == DefaultThemeColor);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [this, item] { cmSetTheme(item); });
  }
  connect(ThemeMenu, &QMenu::aboutToShow, this, [this] { ThemeMenuPopup(); });
}

void Twnd_glyx_Main::SetTheme(int Color) {
  const auto theme = static_cast<COLORREF>(Color);
  const COLORREF light = ColorAdjustLuma(theme & 0xFFFFFF, 500, false);
  const std::array<TOmniBar *, 6> captionBars{gbCaption,  gbWinMax,  gbWinMin,
                                              gbWinClose, gbWinHelp, gbWinTheme};
  for (TOmniBar *bar : captionBars)
    bar->SetColors(theme, theme);
  for (TOmniBar *bar : {gbStat, gbStat0, gbStat1})
    bar->SetColors(theme, theme);
  for (QLabel *header : {IconListHeader, IconBoxHeader}) {
    SetRole(header, QPalette::Window, ToQColor(light));
    SetRole(header, QPalette::WindowText, TextColorOn(ToQColor(light)));
  }
  for (TFlipPanel *panel : {fpPrefs, fpSearch})
    panel->SetHeaderColor(ToQColor(light));
  for (TOmniBar *bar : captionBars) {
    bar->SetHotColors(light, light);
    bar->SetSelectedColors(light, light);
    // A disabled button sits on the bar like the others, its glyph greyed.
    bar->SetColor(bcDisabledColorFrom, theme);
    bar->SetColor(bcDisabledColorTo, theme);
  }
  ApplyWindowPalette(Color == DarkTheme);
  SetRole(FileList, QPalette::Highlight, ToQColor(light));
  SetRole(FileList, QPalette::HighlightedText, TextColorOn(ToQColor(light)));
  IconBox->viewport()->update();
}

void Twnd_glyx_Main::ApplyWindowPalette(bool Dark) {
  const QPalette colors = Dark ? DarkPalette() : style()->standardPalette();
  setPalette(colors);
  // The panels that have colours of their own: the left pane and the icon view in the list
  // colour, the image list a shade off it.
  for (QWidget *panel : {LeftPanel, static_cast<QWidget *>(ScrollBox), FlowPanel}) {
    SetRole(panel, QPalette::Window, colors.color(QPalette::Base));
    SetRole(panel, QPalette::Base, colors.color(QPalette::Base));
  }
  SetRole(IconBox, QPalette::Base,
          Dark ? colors.color(QPalette::Window) : QColor(0xF0, 0xF0, 0xF0));
}

int Twnd_glyx_Main::ThemeColor() const {
  return static_cast<int>(gbCaption->ColorFrom());
}

void Twnd_glyx_Main::cmSetTheme(const QAction *Sender) {
  const int tag = Sender->data().toInt();
  if (tag >= 0 && tag < static_cast<int>(Themes.size()))
    SetTheme(Themes[static_cast<std::size_t>(tag)].Color);
}

void Twnd_glyx_Main::ThemeMenuPopup() {
  const QList<QAction *> items = ThemeMenu->actions();
  // The group keeps one item checked; a colour of none of the themes checks none.
  items.first()->actionGroup()->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
  for (QAction *item : items)
    item->setChecked(Themes[static_cast<std::size_t>(item->data().toInt())].Color == ThemeColor());
  items.first()->actionGroup()->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
}

} // namespace glyx
