// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ImageListPanel.h"

#include "app/HeaderedPane.h"
#include "app/IconImages.h"
#include "app/ScopeExit.h"
#include "app/ThemeColors.h"
#include "components/Colors.h"
#include "platform/gdi/OwnedBitmap.h"
#include "platform/qt/DibImage.h"
#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace glyx {

namespace {

constexpr int ItemPadding = 5; // above the picture, between picture and text, below the text
const QColor ListBackground(0xF0, 0xF0, 0xF0);

// Image Index of Icon at its own size on a Fill background: a bitmap image drawn through an icon
// handle, a PNG image (which has no handle) as its PNG picture. Null when it can be drawn
// neither way.
QImage ImagePicture(TKIcon &Icon, int Index, TColor Fill) {
  const TKIconData image = Icon.GetIconData(Index);
  const bool png = image.IsPNG && image.PNG;
  const int width = png ? image.PNG->Width() : image.Width;
  const int height = png ? image.PNG->Height() : image.Height;
  if (width <= 0 || height <= 0)
    return {};
  try {
    TDibCanvas picture(width, height);
    picture.Fill(Fill);
    try {
      const OwnedIcon handle(Icon.CreateHandle(Index));
      if (!handle.Get() ||
          !DrawIconEx(picture.Canvas().Handle(), 0, 0, handle.Get(), width, height, DI_NORMAL))
        return {};
    } catch (const EOutOfResources &) {
      if (!png)
        return {};
      picture.Canvas().StretchDraw({0, 0, width, height}, *image.PNG);
    }
    return picture.Image().copy();
  } catch (const EOutOfResources &) {
    return {}; // no bitmap for the picture
  }
}

// Measures and paints the items through the panel's handlers, and turns a right-button press
// into the panel's selection of the item under the pointer.
class TIconBoxItems : public QStyledItemDelegate {
public:
  TIconBoxItems(TImageListPanel *Panel, QListWidget *List)
      : QStyledItemDelegate(List), FPanel(Panel), FList(List), FViewport(List->viewport()) {}

  // As wide as the list, or as the picture when that is wider (the list then scrolls sideways).
  QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &Index) const override {
    const TKIconImageInfo image =
        FPanel->Icon().ImageInfo(FList->item(Index.row())->text().toInt());
    return {std::max(FList->viewport()->width(), image.Width + 2 * ItemPadding),
            FPanel->IconBoxMeasureItem(Index.row())};
  }
  void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
             const QModelIndex &Index) const override {
    FPanel->IconBoxDrawItem(*Painter, Index.row(), Option.rect,
                            Option.state.testFlag(QStyle::State_Selected));
  }
  bool eventFilter(QObject *Watched, QEvent *Event) override {
    if (Watched == FList) { // the list is no editor: the delegate's own filter stays out
      if (Event->type() != QEvent::KeyPress)
        return false;
      const int key = static_cast<QKeyEvent *>(Event)->key();
      if ((key != Qt::Key_Return && key != Qt::Key_Enter) || FPanel->SelectedImage() < 0)
        return false;
      emit FPanel->PreviewRequested(FPanel->SelectedImage());
      return true;
    }
    if (Watched == FViewport && Event->type() == QEvent::MouseButtonPress) {
      const auto *mouse = static_cast<QMouseEvent *>(Event);
      if (mouse->button() == Qt::RightButton) {
        FPanel->IconBoxMouseDown(mouse->position().toPoint());
        return true;
      }
      FPressedAt = mouse->position().toPoint();
    }
    // The left button held and moved far enough on an image drags it out.
    if (Watched == FViewport && Event->type() == QEvent::MouseMove) {
      const auto *mouse = static_cast<QMouseEvent *>(Event);
      const QListWidgetItem *item = FList->itemAt(FPressedAt);
      if ((mouse->buttons() & Qt::LeftButton) && item &&
          (mouse->position().toPoint() - FPressedAt).manhattanLength() >=
              QApplication::startDragDistance()) {
        emit FPanel->DragRequested(item->text().toInt());
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(Watched, Event);
  }

private:
  TImageListPanel *FPanel;
  QListWidget *FList;
  QObject *FViewport; // compared only: the filter also sees events while the list goes
  QPoint FPressedAt;  // where the left button went down
};

} // namespace

TImageListPanel::TImageListPanel(QWidget *Parent)
    : QObject(Parent), FIcon(std::make_unique<TKIcon>()) {
  FIcon->SetDisplayAll(false);
  const THeaderedPane pane = NewHeaderedPane(Parent, "IconBoxHeader");
  FWidget = pane.Widget;
  FHeader = pane.Header;

  FList = new QListWidget(FWidget);
  FList->setObjectName("IconBox");
  FList->setFrameShape(QFrame::NoFrame);
  FList->setToolTip(tr("Right-click to menu"));
  FList->setAccessibleName(tr("Images of the icon"));
  FList->setAccessibleDescription(tr("The popup menu opens with the right button or the menu key"));
  FList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  FList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  FList->setResizeMode(QListView::Adjust); // items follow the list's width
  SetPaletteRole(FList, QPalette::Base, ListBackground);
  auto *items = new TIconBoxItems(this, FList);
  FList->setItemDelegate(items);
  FList->viewport()->installEventFilter(items);
  FList->installEventFilter(items); // Enter previews the selected image

  FList->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FList, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &At) { IconBoxPopupPopup(At); });
  FPopup = new QMenu(FWidget->window());
  connect(FList, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem *Item) { emit PreviewRequested(Item->text().toInt()); });
  pane.Layout->addWidget(FList, 1);
}

bool TImageListPanel::ShowIcon(const QString &FileName, int IconIndex, const QString &Caption,
                               QString *Error) {
  FIcon->Clear();
  // The container outlives the icons it shows: a cursor shown before must not make the next
  // module's groups be read as cursor groups.
  FIcon->SetCursor(false);
  if (!LoadIcon(*FIcon, FileName, IconIndex, Error)) {
    IconBoxClear(); // never the images of another icon
    return false;
  }
  IconBoxFill(Caption);
  return true;
}

int TImageListPanel::SelectedImage() const {
  const QListWidgetItem *item = FList->currentItem();
  return item && item->isSelected() ? item->text().toInt() : -1;
}

void TImageListPanel::ApplyTheme(const TThemeColors &Colors) {
  FSelectedColor = Colors.Selection;
  SetPaletteRole(FHeader, QPalette::Window, Colors.Light);
  SetPaletteRole(FHeader, QPalette::WindowText, TextColorOn(Colors.Light));
  SetPaletteRole(FList, QPalette::Base,
                 Colors.Dark ? Colors.Window.color(QPalette::Window) : ListBackground);
  FList->viewport()->update();
}

void TImageListPanel::IconBoxClear() {
  FList->clear();
  FHeader->clear();
}

void TImageListPanel::IconBoxFill(const QString &Caption) {
  FList->clear();
  {
    FList->setUpdatesEnabled(false);
    const ScopeExit resume([this] { FList->setUpdatesEnabled(true); });
    for (int i = 0; i < FIcon->IconCount(); ++i)
      if (!FOnly32Bits || FIcon->ImageInfo(i).Bpp >= 32) {
        // The item's text is the image's number; assistive technology reads what is drawn.
        auto *item = new QListWidgetItem(QString::number(i), FList);
        item->setData(Qt::AccessibleTextRole, IconBoxItemText(i));
      }
  }
  FHeader->setText(tr("%1 - %n image(s)", nullptr, FList->count()).arg(Caption));
}

QString TImageListPanel::IconBoxItemText(int Index) const {
  const TKIconImageInfo image = FIcon->ImageInfo(Index);
  return tr("[%1] %2 %3 x %4 - %5bit")
      .arg(Index)
      .arg(image.IsPNG ? "PNG" : "BMP")
      .arg(image.Width)
      .arg(image.Height)
      .arg(image.Bpp);
}

int TImageListPanel::IconBoxMeasureItem(int Index) const {
  const int i = FList->item(Index)->text().toInt();
  return FIcon->ImageInfo(i).Height + FList->fontMetrics().height() + 3 * ItemPadding;
}

void TImageListPanel::IconBoxDrawItem(QPainter &Painter, int Index, const QRect &Rect,
                                      bool Selected) const {
  if (Rect.height() <= 0)
    return;
  const int i = FList->item(Index)->text().toInt();
  const QPalette &colors = FList->palette();
  const QColor fill = Selected ? SelectedColorFrom() : colors.color(QPalette::Base);
  Painter.fillRect(Rect, fill);

  const TKIconData image = FIcon->GetIconData(i);
  const QImage picture = ImagePicture(*FIcon, i, FromQColor(fill));
  // A handle is placed at half the item's width less half its own, a PNG picture centred.
  const int left =
      image.IsPNG ? (Rect.width() - picture.width()) / 2 : Rect.width() / 2 - picture.width() / 2;
  if (!picture.isNull())
    Painter.drawImage(Rect.left() + left, Rect.top() + ItemPadding, picture);

  const QString text = IconBoxItemText(i);
  const QFontMetrics metrics = FList->fontMetrics();
  Painter.setFont(FList->font());
  Painter.setPen(Selected ? TextColorOn(fill) : colors.color(QPalette::WindowText));
  const int textTop = Rect.top() + Rect.height() - metrics.height() - ItemPadding;
  Painter.drawText(QRect(Rect.left(), textTop, Rect.width(), metrics.height()),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
}

void TImageListPanel::IconBoxMouseDown(const QPoint &At) {
  QListWidgetItem *item = FList->itemAt(At);
  if (item) {
    FList->setCurrentItem(item);
  } else {
    FList->clearSelection();
    FList->setCurrentRow(-1);
  }
}

void TImageListPanel::IconBoxPopupPopup(const QPoint &At) {
  if (FList->selectedItems().isEmpty())
    return;
  FPopup->popup(FList->viewport()->mapToGlobal(At));
}

} // namespace glyx
