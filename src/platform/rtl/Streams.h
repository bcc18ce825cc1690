// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Byte streams: the abstract TStream with its buffer helpers, a growable memory stream and a file
// stream over a POSIX file descriptor.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace glyx {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
  virtual ~TStream() = default;

  // Reads up to Count bytes; returns how many were read (0 at the end).
  virtual std::int64_t Read(void *Buffer, std::int64_t Count) = 0;
  // Writes up to Count bytes; returns how many were written.
  virtual std::int64_t Write(const void *Buffer, std::int64_t Count) = 0;
  // Moves the position and returns the new one.
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;
  virtual std::int64_t GetSize();
  virtual void SetSize(std::int64_t NewSize) = 0;

  std::int64_t GetPosition() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t Pos) { Seek(Pos, TSeekOrigin::soBeginning); }
  // Bytes from the position to the end.
  std::int64_t Remaining() { return GetSize() - GetPosition(); }

  // Read or write exactly Count bytes, else EReadError / EWriteError.
  void ReadBuffer(void *Buffer, std::int64_t Count);
  void WriteBuffer(const void *Buffer, std::int64_t Count);
  // Copies Count bytes from Source's position; Count 0 copies the whole of Source from its start.
  // Returns the number of bytes copied.
  std::int64_t CopyFrom(TStream &Source, std::int64_t Count);
};

class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> Bytes) : FData(std::move(Bytes)) {}

  std::int64_t Read(void *Buffer, std::int64_t Count) override;
  std::int64_t Write(const void *Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t GetSize() override { return static_cast<std::int64_t>(FData.size()); }
  void SetSize(std::int64_t NewSize) override;

  std::uint8_t *Memory() { return FData.data(); }
  const std::vector<std::uint8_t> &Bytes() const { return FData; }
  std::vector<std::uint8_t> TakeBytes();
  void Clear();
  void LoadFromStream(TStream &Stream);
  void LoadFromFile(const std::filesystem::path &FileName);
  void SaveToFile(const std::filesystem::path &FileName);

private:
  std::vector<std::uint8_t> FData;
  std::int64_t FPosition = 0;
};

enum TFileMode : unsigned {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmCreate = 0xFF00, // create or truncate, open for reading and writing
};

class TFileStream : public TStream {
public:
  // Raises EFOpenError "Cannot open file ..." or EFCreateError "Cannot create file ...".
  TFileStream(const std::filesystem::path &FileName, unsigned Mode);
  // Takes over Handle, a file opened for reading and writing; closes it when destroyed.
  TFileStream(std::filesystem::path FileName, int Handle);
  ~TFileStream() override;
  TFileStream(const TFileStream &) = delete;
  TFileStream &operator=(const TFileStream &) = delete;

  std::int64_t Read(void *Buffer, std::int64_t Count) override;
  std::int64_t Write(const void *Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(std::int64_t NewSize) override;
  // Flushes the written bytes to the disk.
  void Sync();
  const std::filesystem::path &FileName() const { return FFileName; }
  int Handle() const { return FHandle; }

private:
  std::filesystem::path FFileName;
  int FHandle = -1;
};

// Reads a whole file into memory; raises EFOpenError when it cannot be opened.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path &FileName);

} // namespace glyx
