// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "components/ThumbnailCache.h"

#include "icons/IconOfFile.h"
#include "icons/IconPicture.h"
#include "icons/KIcon.h"
#include "platform/graphics/PngImage.h"
#include "platform/graphics/Resample.h"
#include "platform/qt/FileNames.h"

#include <QHashFunctions>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <sys/stat.h>

namespace glyx {

namespace {

constexpr std::size_t OpenFilesKept = 4; // files whose icon directory stays read
// Counts every MakeThumbnailPicture call, failed ones included, across all caches; atomic because
// worker threads increment it.
std::atomic<std::uint64_t> MadeCount = 0;

// Copies each row of 4-byte RGBA pixels into an image of the same size, then converts to
// premultiplied ARGB, the format TThumbnailPicture promises.
QImage ToQImage(const TPngImage &Picture) {
  QImage image(Picture.Width(), Picture.Height(), QImage::Format_RGBA8888);
  for (int y = 0; y < Picture.Height(); ++y)
    std::memcpy(image.scanLine(y), Picture.ScanLine(y), std::size_t(Picture.Width()) * 4);
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

size_t qHash(const TThumbnailKey &Key, size_t Seed) {
  // Hashes every field operator== compares, so equal keys hash equally.
  return qHashMulti(Seed, Key.File, Key.Stamp, Key.Index, Key.Pixels, Key.Ratio);
}

// A failed stat gives 0, so all unreadable paths share one stamp; otherwise inode, size and
// nanosecond modification time are mixed, so a replaced or rewritten file almost always gets a new
// value.
qint64 FileStamp(const QString &Path) {
  struct stat info {};
  if (::stat(FileNameBytes(Path).c_str(), &info) != 0)
    return 0;
  return qint64(qHashMulti(0, qint64(info.st_ino), qint64(info.st_size),
                           qint64(info.st_mtim.tv_sec), qint64(info.st_mtim.tv_nsec)));
}

TThumbnailPicture MakeThumbnailPicture(const TFileIcons &Icons, int Index, int Pixels,
                                       qreal Ratio) {
  ++MadeCount;
  TKIcon icon;
  try {
    Icons.Load(icon, Index);
    // Its own size, made smaller to fit; at a ratio above 1 the logical size is kept, drawn from
    // the image that best fits the finer pixels.
    const int best = ImageForSize(icon, Pixels);
    // std::max keeps every side at least 1. Example: Pixels 48 at Ratio 1.5 gives a logical side
    // of 32; a stored 24 x 24 image is 16 x 16 logical, fits, and is resampled to 24 x 24 device
    // pixels.
    const int logicalSide = std::max(1, int(std::lround(Pixels / Ratio)));
    const TKIconDimension stored = icon.Dimensions(best);
    const TKIconDimension logical = FitInto({std::max(1, int(std::lround(stored.Width / Ratio))),
                                             std::max(1, int(std::lround(stored.Height / Ratio)))},
                                            logicalSide);
    const TKIconDimension device = {std::max(1, int(std::lround(logical.Width * Ratio))),
                                    std::max(1, int(std::lround(logical.Height * Ratio)))};
    TPngImage own;
    icon.CopyToPng(best, &own);
    QImage image = ToQImage(Resample(own, device.Width, device.Height));
    image.setDevicePixelRatio(Ratio);
    return {std::move(image), {}};
  } catch (const std::exception &error) {
    // Any std::exception becomes the picture's Error with a null image, so the failure is cached
    // like a picture.
    return {{}, QString::fromUtf8(error.what())};
  }
}

// ---- TThumbnailCache

struct TThumbnailCache::TOpenFile {
  // An open file is reused only for a key with the same path and stamp.
  QString File;
  qint64 Stamp = 0;
  std::unique_ptr<TFileIcons> Icons; // none when the file could not be read
  QString Error;
  std::mutex Reading; // one load at a time from a file's mapping
};

TThumbnailCache::TThumbnailCache(qint64 MaxBytes, QObject *Parent) : QObject(Parent) {
  FPictures.setMaxCost(MaxBytes);
  // At most two workers, one when the system reports a single core.
  FWorkers.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, 2));
}

TThumbnailCache::~TThumbnailCache() {
  {
    const std::lock_guard lock(FLock);
    // Emptying the queue first lets each running worker exit after its current picture, so
    // waitForDone does not wait for everything wanted.
    FWanted.clear();
  }
  FWorkers.waitForDone();
}

std::uint64_t TThumbnailCache::PicturesMade() {
  return MadeCount;
}

const TThumbnailPicture *TThumbnailCache::Find(const TThumbnailKey &Key) const {
  return FPictures.object(Key);
}

void TThumbnailCache::Want(const QList<TThumbnailKey> &Keys) {
  const std::lock_guard lock(FLock);
  // Keys not repeated in Keys are dropped; keys already cached or being made are skipped.
  FWanted.clear();
  for (const TThumbnailKey &key : Keys)
    if (!FPictures.contains(key) && !FMaking.contains(key))
      FWanted.push_back(key);
  // Starts only enough workers to cover the queue. Example: limit 2, one running, five keys
  // wanted: one more starts.
  const int workers = std::min<int>(FWorkers.maxThreadCount(), int(FWanted.size()));
  for (; FRunning < workers; ++FRunning)
    FWorkers.start([this] { Work(); });
}

bool TThumbnailCache::Busy() const {
  const std::lock_guard lock(FLock);
  // A non-empty queue always has a running worker; FMaking covers the time between a worker's exit
  // and Store on the GUI thread.
  return FRunning > 0 || !FMaking.isEmpty();
}

void TThumbnailCache::Work() {
  for (;;) {
    TThumbnailKey key;
    {
      const std::lock_guard lock(FLock);
      if (FWanted.empty()) {
        --FRunning;
        return;
      }
      key = FWanted.front();
      FWanted.pop_front();
      // Marking the key under the same lock keeps Want from queueing it again while it is made.
      FMaking.insert(key);
    }
    // Called outside FLock so that reading a file does not hold up Want or Busy.
    const std::shared_ptr<TOpenFile> file = Open(key);
    TThumbnailPicture picture;
    if (file->Icons) {
      // Loads from one file run one at a time; different files load in parallel.
      const std::lock_guard reading(file->Reading);
      picture = MakeThumbnailPicture(*file->Icons, key.Index, key.Pixels, key.Ratio);
    } else {
      // Every key of an unreadable file gets that file's error.
      picture.Error = file->Error;
    }
    // Stored on the GUI thread; a cache gone by then drops the call with it.
    QMetaObject::invokeMethod(
        this, [this, key, picture] { Store(key, picture); }, Qt::QueuedConnection);
  }
}

std::shared_ptr<TThumbnailCache::TOpenFile> TThumbnailCache::Open(const TThumbnailKey &Key) {
  {
    const std::lock_guard lock(FLock);
    for (const std::shared_ptr<TOpenFile> &file : FFiles)
      if (file->File == Key.File && file->Stamp == Key.Stamp)
        return file;
  }
  auto file = std::make_shared<TOpenFile>();
  file->File = Key.File;
  file->Stamp = Key.Stamp;
  try {
    file->Icons = std::make_unique<TFileIcons>(FileNameBytes(Key.File));
  } catch (const std::exception &error) {
    file->Error = QString::fromUtf8(error.what());
  }
  const std::lock_guard lock(FLock);
  FFiles.push_back(file);
  // Beyond OpenFilesKept the oldest entry is dropped; a worker still holding its shared_ptr keeps
  // it alive.
  if (FFiles.size() > OpenFilesKept)
    FFiles.erase(FFiles.begin());
  return file;
}

void TThumbnailCache::Store(const TThumbnailKey &Key, const TThumbnailPicture &Picture) {
  {
    const std::lock_guard lock(FLock);
    FMaking.remove(Key);
  }
  // The 64-byte floor gives error entries with null images a cost, so errors too stay bounded.
  const qint64 cost = std::max<qint64>(64, Picture.Image.sizeInBytes());
  // QCache owns the copy and may evict older pictures, so a pointer from Find can dangle after
  // later inserts; Ready is emitted even if QCache refuses a picture larger than the limit.
  FPictures.insert(Key, new TThumbnailPicture(Picture), cost);
  emit Ready(Key);
}

} // namespace glyx
