// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// "Copy" (Ctrl+C): the image list's selected image, or the best image of the view's current
// thumbnail (largest, deepest), onto the clipboard as an image with alpha: PNG data and the
// platform's own image, so that it pastes into image editors and chat programs.
#include <QObject>

class QAction;
class QWidget;

namespace glyx {

class TIconViewPanel;
class TImageListPanel;

class TCopyCommands : public QObject {
  Q_OBJECT
public:
  TCopyCommands(QWidget &Window, TIconViewPanel &View, TImageListPanel &Images);

  void cmCopyImage();
  void cmCopyIcon();
  // "Copy" of the image list's popup and of the view's; each answers Ctrl+C in its own pane.
  QAction *pmCopyImage() const { return FCopyImage; }
  QAction *pmCopyIcon() const { return FCopyIcon; }

signals:
  void StatusChanged(const QString &Text);

private:
  TIconViewPanel &FView;
  TImageListPanel &FImages;
  QAction *FCopyImage = nullptr;
  QAction *FCopyIcon = nullptr;
};

} // namespace glyx
