// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The pictures of the icon view's thumbnails. They are made on worker threads, only for the icons
// the view asks for (those on screen and a page around them, most wanted first), and kept in a
// cache bounded in bytes, so that a view of any number of icons costs memory only for what was
// seen lately. An icon that cannot be read is kept as its error and asked for once.
//
// A picture is the image of the icon that best fits the thumbnail's size, at its own size or made
// smaller to fit, with the icon's own transparency: the view draws it over whatever colours the
// theme has at the time.
#include <QCache>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace glyx {

class TFileIcons;

struct TThumbnailKey {
  QString File;     // the file that holds the icon
  qint64 Stamp = 0; // the file's state when it was shown: a rewritten file has another
  int Index = 0;    // the icon's position in the file
  int Pixels = 0;   // the picture's largest side in device pixels
  qreal Ratio = 1;  // device pixels per logical pixel
  friend bool operator==(const TThumbnailKey &, const TThumbnailKey &) = default;
};
size_t qHash(const TThumbnailKey &Key, size_t Seed = 0);

struct TThumbnailPicture {
  QImage Image;  // premultiplied ARGB at the key's ratio; null when the icon could not be read
  QString Error; // why it could not
};

// The picture of icon Index of Icons for a side of Pixels device pixels (see above).
TThumbnailPicture MakeThumbnailPicture(const TFileIcons &Icons, int Index, int Pixels, qreal Ratio);

// A number that changes when the file at Path is replaced or rewritten.
qint64 FileStamp(const QString &Path);

class TThumbnailCache : public QObject {
  Q_OBJECT
public:
  static constexpr qint64 DefaultMaxBytes = qint64{64} << 20;

  explicit TThumbnailCache(qint64 MaxBytes = DefaultMaxBytes, QObject *Parent = nullptr);
  ~TThumbnailCache() override;

  // The picture made for Key, or none yet.
  const TThumbnailPicture *Find(const TThumbnailKey &Key) const;
  // The pictures to make next, most wanted first. They replace what was wanted before and has not
  // started yet, so that scrolling on never waits for pictures scrolled past.
  void Want(const QList<TThumbnailKey> &Keys);
  // Whether pictures are wanted or being made.
  bool Busy() const;
  // The bytes the pictures held take.
  qint64 Bytes() const { return FPictures.totalCost(); }
  // How many pictures all caches have made so far.
  static std::uint64_t PicturesMade();

signals:
  // The picture of Key is ready (or its error is known).
  void Ready(const glyx::TThumbnailKey &Key);

private:
  struct TOpenFile;

  void Work();
  std::shared_ptr<TOpenFile> Open(const TThumbnailKey &Key);
  void Store(const TThumbnailKey &Key, const TThumbnailPicture &Picture);

  QCache<TThumbnailKey, TThumbnailPicture> FPictures; // GUI thread only
  QThreadPool FWorkers;

  mutable std::mutex FLock; // guards what follows
  std::deque<TThumbnailKey> FWanted;
  QSet<TThumbnailKey> FMaking;
  int FRunning = 0;                               // workers started and not yet finished
  std::vector<std::shared_ptr<TOpenFile>> FFiles; // the files read lately, latest last
};

} // namespace glyx
