// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/SearchRun.h"

#include "app/FilePaths.h"
#include "icons/OrderedIconCounter.h"
#include "platform/findfile/SearchThread.h"
#include "platform/rtl/AtomicFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QObject>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include <sys/stat.h>

namespace glyx {

namespace {

// Batches leave the worker at most this often while files are found: often enough that rows
// appear as they are found, seldom enough that the window is not kept busy by them.
constexpr std::chrono::milliseconds BatchInterval{30};

// Days since 1899-12-30 in local time, from a file time.
double ToDays(const QDateTime &Time) {
  const QDateTime local = Time.toLocalTime();
  const qint64 days = QDate(1899, 12, 30).daysTo(local.date());
  return static_cast<double>(days) + local.time().msecsSinceStartOfDay() / 86400000.0;
}

// Text is marked with QT_TRANSLATE_NOOP where it is given.
QString Translated(const char *Text) {
  return QCoreApplication::translate("glyx::TFileListPanel", Text);
}

} // namespace

QString WhyNotRead(const std::filesystem::path &Path) {
  // Only regular files are read: a device or a pipe could block for ever.
  struct stat file {};
  if (::stat(Path.c_str(), &file) != 0) {
    const int error = errno;
    struct stat link {};
    if (error != ENOENT)
      return QString::fromStdString(std::generic_category().message(error)); // a link loop
    if (::lstat(Path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
      return Translated(QT_TRANSLATE_NOOP("glyx::TFileListPanel", "a broken link"));
    return Translated(QT_TRANSLATE_NOOP("glyx::TFileListPanel", "not found"));
  }
  if (S_ISDIR(file.st_mode))
    return Translated(QT_TRANSLATE_NOOP("glyx::TFileListPanel", "a folder"));
  if (!S_ISREG(file.st_mode))
    return Translated(QT_TRANSLATE_NOOP("glyx::TFileListPanel", "not a regular file"));
  return {};
}

TFileNode FileNodeOf(const QString &Path, int IconCount) {
  struct stat info {};
  if (::stat(PathOf(Path).c_str(), &info) != 0)
    return {Path, IconCount, 0.0, 0};
  const QDateTime modified = QDateTime::fromMSecsSinceEpoch(
      static_cast<qint64>(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000);
  return {Path, IconCount, ToDays(modified), static_cast<qint64>(info.st_size)};
}

struct TSearchRun::TInbox : std::enable_shared_from_this<TInbox> {
  std::mutex Lock;
  QObject *Receiver = nullptr; // none once the run is abandoned
  std::uint64_t Generation = 0;
  TDeliver Deliver;            // used on the receiver's thread only
  TSearchBatch Waiting;        // found and not delivered yet
  bool DeliveryPosted = false; // a delivery is queued on the receiver's thread

  // On the worker: moves what it found to the batch waiting, and queues its delivery unless one
  // is queued already.
  void Post(TSearchBatch &Found);
  // On the receiver's thread.
  void DeliverWaiting();
  bool Abandoned() {
    const std::lock_guard lock(Lock);
    return Receiver == nullptr;
  }
};

void TSearchRun::TInbox::Post(TSearchBatch &Found) {
  TSearchBatch found = std::exchange(Found, {});
  Found.Examined = found.Examined; // the running totals stay with the worker
  Found.Unreadable = found.Unreadable;
  Found.Folder = found.Folder;
  const std::lock_guard lock(Lock);
  if (!Receiver)
    return;
  Waiting.Rows.insert(Waiting.Rows.end(), std::make_move_iterator(found.Rows.begin()),
                      std::make_move_iterator(found.Rows.end()));
  Waiting.Examined = found.Examined;
  Waiting.Folder = found.Folder;
  Waiting.Unreadable = found.Unreadable;
  Waiting.UnreadableFiles << found.UnreadableFiles;
  Waiting.NotShown.insert(Waiting.NotShown.end(), found.NotShown.begin(), found.NotShown.end());
  Waiting.Finished = found.Finished;
  if (!std::exchange(DeliveryPosted, true))
    QMetaObject::invokeMethod(
        Receiver, [Inbox = shared_from_this()] { Inbox->DeliverWaiting(); }, Qt::QueuedConnection);
}

void TSearchRun::TInbox::DeliverWaiting() {
  TSearchBatch batch;
  {
    const std::lock_guard lock(Lock);
    if (!Receiver)
      return;
    batch = std::exchange(Waiting, {});
    DeliveryPosted = false;
  }
  batch.Generation = Generation;
  Deliver(batch);
}

namespace {

// The counting side of a walk: takes the matches of the walk in batches, counts them on the
// counting workers and sends the counted rows on at most every BatchInterval (and whenever the
// walk waits for its disk, the rows counted so far).
void CountMatches(TSearchThread &Walk, const TSearchRequest &Request, TSearchBatch &Found,
                  const std::function<bool()> &Abandoned, const std::function<void()> &Post) {
  const auto unreadable = [&](const QString &Path, const QString &Reason) {
    if (Found.Unreadable++ < TSearchRun::UnreadableListed)
      Found.UnreadableFiles << Path + ": " + Reason;
  };
  TOrderedIconCounter<TFileNode> counter([&](TFileNode &Node, const TIconCount &Count) {
    if (Count.Failed()) {
      unreadable(Node.FilePath, QString::fromStdString(Count.Error));
    } else if (Count.Icons > 0) {
      Node.IconCount = Count.Icons;
      Found.Rows.push_back(std::move(Node));
    }
  });
  auto lastPost = std::chrono::steady_clock::now();
  for (;;) {
    const TSearchThread::TBatch batch = Walk.Take(BatchInterval);
    if (Abandoned()) {
      counter.Cancel(); // files still being counted are not waited for
      return;
    }
    for (const TFileDetails &match : batch.Matches) {
      ++Found.Examined;
      if (Request.IgnoreDuplicates) {
        const std::lock_guard lock(Request.IgnoreDuplicates->Lock);
        if (!Request.IgnoreDuplicates->Names.Take(match.Name))
          continue;
      }
      std::string location = match.Location.string();
      if (location.empty() || location.back() != '/')
        location += '/';
      const std::string path = location + match.Name;
      Found.Folder = FileNameText(location);
      if (match.Error != 0 || (match.Attributes & faSysFile) != 0) {
        // Named in the order found, ahead of the files still being counted.
        if (const QString reason = WhyNotRead(path); !reason.isEmpty()) {
          unreadable(FileNameText(path), reason);
          continue;
        }
      }
      counter.Add(path, {FileNameText(path), 0, match.ModifiedTime, match.Size});
    }
    if (batch.Finished)
      break;
    counter.DeliverCounted();
    if (const auto now = std::chrono::steady_clock::now(); now - lastPost >= BatchInterval) {
      lastPost = now;
      Post();
    }
  }
  counter.Finish();
}

// Why a given file is not listed, or "" when it was (its row joins Found).
QString ListGivenFile(const QString &Path, TSearchBatch &Found) {
  const QString refused = WhyNotRead(PathOf(Path));
  if (!refused.isEmpty())
    return refused;
  const TIconCount count = CountIcons(PathOf(Path));
  if (count.Failed())
    return QString::fromStdString(count.Error);
  if (count.Icons == 0)
    return Translated(QT_TRANSLATE_NOOP("glyx::TFileListPanel", "no icons in it"));
  Found.Rows.push_back(FileNodeOf(Path, count.Icons));
  return {};
}

void ListGivenFiles(const QStringList &Files, TSearchBatch &Found,
                    const std::function<bool()> &Abandoned, const std::function<void()> &Post) {
  for (const QString &file : Files) {
    if (Abandoned())
      return;
    const QString reason = ListGivenFile(file, Found);
    if (!reason.isEmpty())
      Found.NotShown.emplace_back(file, reason);
    Post();
  }
}

} // namespace

TSearchRun::TSearchRun(TSearchRequest Request, std::uint64_t Generation, QObject *Receiver,
                       TDeliver Deliver)
    : FInbox(std::make_shared<TInbox>()) {
  FInbox->Receiver = Receiver;
  FInbox->Generation = Generation;
  FInbox->Deliver = std::move(Deliver);
  if (Request.Files.isEmpty())
    FWalk = std::make_shared<TSearchThread>(Request.Criteria, Request.OnReadFolder);
  // The counting thread, detached like the walk's: it may wait for a file on a dead mount.
  std::thread([Inbox = FInbox, Walk = FWalk, Request = std::move(Request)] {
    TSearchBatch found;
    const std::function<bool()> abandoned = [&] { return Inbox->Abandoned(); };
    const std::function<void()> post = [&] { Inbox->Post(found); };
    try {
      if (Walk) {
        CountMatches(*Walk, Request, found, abandoned, post);
        if (!Request.StaleTemporariesIn.empty() && !abandoned())
          RemoveStaleTemporaries(Request.StaleTemporariesIn);
      } else {
        ListGivenFiles(Request.Files, found, abandoned, post);
      }
    } catch (const std::exception &) {
      // Ends the run with what it found (a counting worker that ran out of memory).
    }
    found.Finished = true;
    post();
  }).detach();
}

TSearchRun::~TSearchRun() {
  Abandon();
}

void TSearchRun::Abandon() {
  if (FWalk)
    FWalk->Abandon();
  const std::lock_guard lock(FInbox->Lock);
  FInbox->Receiver = nullptr;
}

} // namespace glyx
