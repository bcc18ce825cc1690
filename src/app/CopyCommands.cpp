// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/CopyCommands.h"

#include "app/IconImages.h"
#include "app/IconViewPanel.h"
#include "app/ImageListPanel.h"
#include "components/ThumbnailGrid.h"
#include "icons/KIcon.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QMimeData>

namespace glyx {

namespace {

// Puts image Index of Icon on the clipboard; the text for the status bar.
QString CopyToClipboard(TKIcon &Icon, int Index, const QString &Caption) {
  const QImage image = ImageWithAlpha(Icon, Index);
  // An image that cannot be decoded puts nothing on the clipboard; only the message reports it.
  if (image.isNull())
    return TCopyCommands::tr("Image %1 of %2 cannot be decoded").arg(Index).arg(Caption);
  // The clipboard owns this once it is set. It carries both the PNG bytes and the image itself, so
  // a receiver takes whichever format it reads.
  auto *data = new QMimeData;
  data->setData("image/png", ImagePng(Icon, Index));
  data->setImageData(image);
  QApplication::clipboard()->setMimeData(data);
  return TCopyCommands::tr("Copied the %1 x %2 image of %3")
      .arg(image.width())
      .arg(image.height())
      .arg(Caption);
}

QAction *CopyAction(QObject *Owner, QWidget *Pane) {
  auto *action = new QAction(TCopyCommands::tr("Copy"), Owner);
  action->setShortcut(QKeySequence::Copy);
  // With this context and the action added to Pane, Ctrl+C acts only while the focus is inside
  // that pane, so the two Copy actions never compete.
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  Pane->addAction(action); // Ctrl+C while the pane has the focus
  return action;
}

} // namespace

TCopyCommands::TCopyCommands(QWidget &Window, TIconViewPanel &View, TImageListPanel &Images)
    : QObject(&Window), FView(View), FImages(Images) {
  FCopyImage = CopyAction(this, Images.IconBox());
  FCopyIcon = CopyAction(this, View.Grid());
  connect(FCopyImage, &QAction::triggered, this, &TCopyCommands::cmCopyImage);
  connect(FCopyIcon, &QAction::triggered, this, &TCopyCommands::cmCopyIcon);
}

void TCopyCommands::cmCopyImage() {
  const int image = FImages.SelectedImage();
  const std::optional<TViewIcon> current = FView.CurrentIcon();
  // No selection (a negative index) copies nothing and changes no status.
  if (image >= 0)
    emit StatusChanged(
        CopyToClipboard(FImages.Icon(), image, current ? current->Caption : tr("the icon")));
}

void TCopyCommands::cmCopyIcon() {
  const std::optional<TViewIcon> current = FView.CurrentIcon();
  if (!current)
    return;
  // A fresh icon is loaded from the module by the view's index, separate from the image list's
  // icon that cmCopyImage uses.
  TKIcon icon;
  icon.SetDisplayAll(false);
  QString error;
  // A module that fails to load reports its error in the status bar, and the clipboard keeps what
  // it had.
  if (!LoadIcon(icon, current->ModuleName, current->IconIndex, &error)) {
    emit StatusChanged(tr("%1 cannot be copied: %2").arg(current->Caption, error));
    return;
  }
  emit StatusChanged(CopyToClipboard(icon, BestImage(icon), current->Caption));
}

} // namespace glyx
