// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rtl/Streams.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace glyx {

// Seeks to the end and then back, so the position is unchanged afterwards.
std::int64_t TStream::GetSize() {
  const std::int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  const std::int64_t size = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return size;
}

void TStream::ReadBuffer(void *Buffer, std::int64_t Count) {
  // Count 0 reads nothing and succeeds. A negative Count, or fewer bytes than asked for, throws
  // EReadError.
  if (Count < 0 || (Count > 0 && Read(Buffer, Count) != Count))
    throw EReadError();
}

void TStream::WriteBuffer(const void *Buffer, std::int64_t Count) {
  if (Count < 0 || (Count > 0 && Write(Buffer, Count) != Count))
    throw EWriteError();
}

std::int64_t TStream::CopyFrom(TStream &Source, std::int64_t Count) {
  // Count 0 means the whole source from its start. Any other Count copies from the source's
  // current position.
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.GetSize();
  }
  // The buffer holds at most 1 MiB, so a large copy runs in chunks of 1048576 bytes.
  std::vector<std::uint8_t> buffer(
      static_cast<std::size_t>(std::min<std::int64_t>(Count, 1 << 20)));
  std::int64_t left = Count;
  while (left > 0) {
    const std::int64_t n = std::min<std::int64_t>(left, static_cast<std::int64_t>(buffer.size()));
    // A source shorter than Count throws EReadError here, after the earlier chunks have been
    // written.
    Source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return Count;
}

// ---- TMemoryStream

std::int64_t TMemoryStream::Read(void *Buffer, std::int64_t Count) {
  const std::int64_t size = GetSize();
  // The position may lie past the end after a Seek, and reading there returns 0.
  if (Count <= 0 || FPosition >= size)
    return 0;
  const std::int64_t n = std::min(Count, size - FPosition);
  std::memcpy(Buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
  FPosition += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void *Buffer, std::int64_t Count) {
  if (Count <= 0)
    return 0;
  const std::int64_t end = FPosition + Count;
  // Writing past the end grows the data, and resize zero-fills any gap. For example, with size 4
  // and position 10, writing 2 bytes gives size 12 with bytes 4..9 zero.
  if (end > GetSize())
    FData.resize(static_cast<std::size_t>(end));
  std::memcpy(FData.data() + FPosition, Buffer, static_cast<std::size_t>(Count));
  FPosition = end;
  return Count;
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  std::int64_t base = 0;
  if (Origin == TSeekOrigin::soCurrent)
    base = FPosition;
  else if (Origin == TSeekOrigin::soEnd)
    base = GetSize();
  // Clamped at 0 but not at the end, so a later Write can grow the data from there.
  FPosition = std::max<std::int64_t>(0, base + Offset);
  return FPosition;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
  FData.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, NewSize)));
  // Shrinking below the position moves the position back to the new end.
  FPosition = std::min(FPosition, GetSize());
}

std::vector<std::uint8_t> TMemoryStream::TakeBytes() {
  FPosition = 0;
  // Hands the bytes to the caller and leaves the stream empty at position 0.
  return std::exchange(FData, {});
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream &Stream) {
  // Loads the whole source no matter where its position was, and leaves the source at its end.
  Stream.SetPosition(0);
  const std::int64_t size = Stream.GetSize();
  FData.resize(static_cast<std::size_t>(size));
  Stream.ReadBuffer(FData.data(), size);
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::filesystem::path &FileName) {
  FData = ReadFileBytes(FileName);
  FPosition = 0;
}

void TMemoryStream::SaveToFile(const std::filesystem::path &FileName) {
  TFileStream file(FileName, fmCreate);
  // Creates or truncates the file, then writes all the data, whatever the position.
  file.WriteBuffer(FData.data(), GetSize());
}

// ---- TFileStream

namespace {

// Opens an existing file for reading or writing without ever blocking: a FIFO or a device is
// opened non-blocking, seen by fstat and refused before anything reads it.
int OpenRegularFile(const std::filesystem::path &FileName, int Access) {
  // Every refusal throws EFOpenError, naming the file and the reason.
  const auto refuse = [&](const char *Reason) {
    throw EFOpenError("Cannot open file \"" + FileName.string() + "\". " + Reason);
  };
  const int fd = ::open(FileName.c_str(), Access | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    refuse(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    // When fstat fails, info stays zeroed, so the message is "Not a regular file".
    const bool folder = S_ISDIR(info.st_mode);
    ::close(fd);
    refuse(folder ? "Is a directory" : "Not a regular file");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

} // namespace

TFileStream::TFileStream(const std::filesystem::path &FileName, unsigned Mode)
    : FFileName(FileName) {
  if (Mode == fmCreate) {
    // Creates the file or truncates an existing one; 0666 is then reduced by the process umask.
    FHandle = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0)
      throw EFCreateError("Cannot create file \"" + FileName.string() + "\". " +
                          std::strerror(errno));
    return;
  }
  // The two low bits of Mode choose the access, and any value other than write or read-write opens
  // read-only.
  const int access = (Mode & 3) == fmOpenWrite       ? O_WRONLY
                     : (Mode & 3) == fmOpenReadWrite ? O_RDWR
                                                     : O_RDONLY;
  FHandle = OpenRegularFile(FileName, access);
}

// Takes ownership of Handle, which the destructor closes.
TFileStream::TFileStream(std::filesystem::path FileName, int Handle)
    : FFileName(std::move(FileName)), FHandle(Handle) {}

TFileStream::~TFileStream() {
  if (FHandle >= 0)
    ::close(FHandle);
}

std::int64_t TFileStream::Read(void *Buffer, std::int64_t Count) {
  auto *out = static_cast<std::uint8_t *>(Buffer);
  std::int64_t done = 0;
  // Loops over short reads and retries after EINTR. End of file or an error stops the loop, and
  // the shortfall shows in the returned count.
  while (done < Count) {
    const ssize_t n = ::read(FHandle, out + done, static_cast<std::size_t>(Count - done));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Write(const void *Buffer, std::int64_t Count) {
  const auto *in = static_cast<const std::uint8_t *>(Buffer);
  std::int64_t done = 0;
  while (done < Count) {
    const ssize_t n = ::write(FHandle, in + done, static_cast<std::size_t>(Count - done));
    if (n < 0 && errno == EINTR)
      continue;
    // Unlike Read, a failed write throws with the system's own text.
    if (n < 0)
      throw EWriteError(std::strerror(errno));
    if (n == 0)
      break;
    done += n;
  }
  return done;
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const int whence = Origin == TSeekOrigin::soBeginning ? SEEK_SET
                     : Origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                        : SEEK_END;
  // lseek allows positions past the end; only a failure throws.
  const off_t pos = ::lseek(FHandle, Offset, whence);
  if (pos < 0)
    throw EStreamError("Stream seek error");
  return pos;
}

void TFileStream::SetSize(std::int64_t NewSize) {
  if (::ftruncate(FHandle, NewSize) != 0)
    throw EWriteError(std::strerror(errno));
  // ftruncate leaves the offset alone, so a position past the new end is moved to it.
  if (GetPosition() > NewSize)
    Seek(0, TSeekOrigin::soEnd);
}

void TFileStream::Sync() {
  // Throws when the data could not be flushed to the device.
  if (::fsync(FHandle) != 0)
    throw EWriteError(std::strerror(errno));
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path &FileName) {
  TFileStream file(FileName, fmOpenRead);
  // The size is read once, so a file that shrinks before the read throws EReadError, and bytes
  // added afterwards are not read.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.GetSize()));
  file.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  return bytes;
}

} // namespace glyx
