// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Dragging icons and images out of the window: a thumbnail offers its icon as an .ico file
// (every selected icon when it is part of the selection), an image of the image list offers the
// image as a .png file, so that a file manager's drop copies the file and an image editor takes
// the picture. The files are made in a private folder under the user's cache folder
// ($XDG_CACHE_HOME/glyphary/drag, never next to the source); a drag's folder stays until the
// next drag or the end of the program, and folders that an earlier run left behind go at start
// (a drag folder is named after its process, so that one of a process that is gone goes at once).
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QMimeData;
class QTemporaryDir;
class QWidget;

namespace glyx {

struct TViewIcon;
class TKIcon;

class TDragOut : public QObject {
  Q_OBJECT
public:
  explicit TDragOut(QWidget &Window);
  ~TDragOut() override;

  // What a drag of these icons offers: their .ico files and, for one icon, its best image.
  // Nullptr when none can be read; Error then tells why.
  std::unique_ptr<QMimeData> IconsData(const QList<TViewIcon> &Icons, QString *Error);
  // What a drag of image Image offers: its .png file and the image.
  std::unique_ptr<QMimeData> ImageData(TKIcon &Icon, int Image, const QString &Caption,
                                       QString *Error);
  // Runs the drag from Source (the mouse button is held).
  void DragIcons(QWidget *Source, const QList<TViewIcon> &Icons);
  void DragImage(QWidget *Source, TKIcon &Icon, int Image, const QString &Caption);

  // The folder all drags' folders are made in.
  static QString DragFolder();

signals:
  void StatusChanged(const QString &Text);

private:
  // A new folder for one drag; the previous drag's folder goes.
  QString NewDragFolder();
  void Run(QWidget *Source, std::unique_ptr<QMimeData> Data, const QString &Error);

  std::unique_ptr<QTemporaryDir> FFolder; // the last drag's files
};

} // namespace glyx
