// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rtl/Streams.h"
#include "platform/rtl/AtomicFile.h"
#include "platform/rtl/ByteReader.h"
#include "platform/rtl/ByteWriter.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/RemoveOnSignal.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace glyx {
namespace {

TEST(MemoryStream, ReadsWritesSeeksAndGrows) {
  TMemoryStream s;
  const std::uint8_t data[] = {1, 2, 3, 4};
  s.WriteBuffer(data, 4);
  s.SetPosition(6);
  s.WriteBuffer(data, 2);
  EXPECT_EQ(s.GetSize(), 8);
  EXPECT_EQ(s.Bytes(), (std::vector<std::uint8_t>{1, 2, 3, 4, 0, 0, 1, 2}));
  s.Seek(-3, TSeekOrigin::soEnd);
  std::uint8_t out[8] = {};
  EXPECT_EQ(s.Read(out, 8), 3);
  EXPECT_THROW(s.ReadBuffer(out, 1), EReadError);
}

TEST(MemoryStream, CopyFromWholeSourceWithCountZero) {
  TMemoryStream source(std::vector<std::uint8_t>{9, 8, 7});
  source.SetPosition(2);
  TMemoryStream target;
  EXPECT_EQ(target.CopyFrom(source, 0), 3);
  EXPECT_EQ(target.Bytes(), source.Bytes());
}

TEST(ByteReader, ShortReadsCallTheOwnersFailure) {
  const std::uint8_t data[] = {0x34, 0x12, 0x78, 0x56, 0x34};
  ByteReader r(data, [] { throw Exception("Invalid thing"); });
  EXPECT_EQ(r.U16(), 0x1234);
  EXPECT_THROW(r.U32(), Exception);
  EXPECT_EQ(r.Offset(), 2u); // a failed read does not move
  EXPECT_THROW(r.Sub(4, 2), Exception);
  EXPECT_THROW(r.Seek(6), Exception);
  EXPECT_EQ(r.Sub(2, 3).U16(), 0x5678);
}

TEST(ByteWriter, WritesLittleEndianPadsAndPatchesWithinBounds) {
  ByteWriter w;
  w.U16(0x1234);
  w.U8(7);
  w.Align(4);
  w.U32(0xAABBCCDD);
  w.PadTo(10);
  w.PatchU16(8, 0x0102);
  EXPECT_THROW(w.PatchU32(8, 1), std::out_of_range);
  const std::uint8_t raw[] = {9};
  w.Bytes(raw);
  EXPECT_EQ(std::move(w).Take(),
            (std::vector<std::uint8_t>{0x34, 0x12, 7, 0, 0xDD, 0xCC, 0xBB, 0xAA, 2, 1, 9}));
}

class AtomicFileTest : public ::testing::Test {
protected:
  test::TempTree tree;
  const std::filesystem::path dir = tree.Root();
};

TEST_F(AtomicFileTest, ReplacesOnSuccessAndKeepsTheOldFileOnFailure) {
  const auto file = dir / "out.bin";
  std::ofstream(file) << "old";
  EXPECT_THROW(WriteFileAtomically(file,
                                   [](TStream &s) {
                                     s.WriteBuffer("new", 3);
                                     throw Exception("disk full");
                                   }),
               Exception);
  EXPECT_EQ(TMemoryStream(ReadFileBytes(file)).GetSize(), 3);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1); // no leftovers
  WriteFileAtomically(file, [](TStream &s) { s.WriteBuffer("newer", 5); });
  EXPECT_EQ(ReadFileBytes(file).size(), 5u);
}

// Whether or not a write waits for the disk, new and replaced files land whole, a failed write
// keeps the previous file, and no temporary stays behind.
TEST_F(AtomicFileTest, BothFlushChoicesWriteWholeFilesOrNone) {
  for (const TFlush flush : {TFlush::Always, TFlush::WhenReplacing}) {
    SCOPED_TRACE(static_cast<int>(flush));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    std::ofstream(dir / "old.bin") << "old";
    const auto text = [](std::string Text) {
      return [Text](TStream &s) { s.WriteBuffer(Text.data(), std::int64_t(Text.size())); };
    };
    EXPECT_THROW(WriteFileAtomically(
                     dir / "old.bin", [](TStream &) { throw Exception("disk full"); }, flush),
                 Exception);
    WriteFileAtomically(dir / "new.bin", text("new"), flush);
    {
      TAtomicFileBatch batch({}, flush);
      batch.Add(dir / "old.bin", text("replaced"));
      batch.Add(dir / "batch.bin", text("batch"));
      batch.Commit();
    }
    EXPECT_EQ(ReadFileBytes(dir / "old.bin").size(), 8u);
    EXPECT_EQ(ReadFileBytes(dir / "new.bin").size(), 3u);
    EXPECT_EQ(ReadFileBytes(dir / "batch.bin").size(), 5u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 3);
  }
}

// SIGINT, SIGTERM or SIGHUP in the middle of a write ends the process as the signal does, with
// the old file in place and no temporary file left beside it.
TEST_F(AtomicFileTest, AnInterruptedWriteLeavesNoTemporary) {
  const auto file = dir / "out.bin";
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    std::ofstream(file) << "old";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      WriteFileAtomically(file, [&](TStream &s) {
        s.WriteBuffer(std::vector<char>(1 << 20).data(), 1 << 20);
        ::kill(::getpid(), signal);
      });
      ::_exit(0); // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(ReadFileBytes(file).size(), 3u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  }
}

// A batch puts its files in place in groups and in order, names each once it is there, and
// leaves nothing of the files it did not commit (a failed write, a batch ended early), also when
// a signal ends the process while it holds them.
TEST_F(AtomicFileTest, ABatchCommitsInOrderAndLeavesNothingUncommitted) {
  const auto write = [](const std::string &Text) {
    return
        [Text](TStream &s) { s.WriteBuffer(Text.data(), static_cast<std::int64_t>(Text.size())); };
  };
  const auto entries = [&] { return std::distance(std::filesystem::directory_iterator(dir), {}); };
  std::ofstream(dir / "kept.txt") << "old";
  std::vector<std::string> written;
  {
    TAtomicFileBatch batch(
        [&](const std::filesystem::path &File) { written.push_back(File.filename().string()); });
    const std::size_t many = TAtomicFileBatch::MaxPendingFiles + 3;
    for (std::size_t i = 0; i < many; ++i)
      batch.Add(dir / ("f" + std::to_string(i)), write("x"));
    EXPECT_EQ(written.size(), TAtomicFileBatch::MaxPendingFiles); // the first group is in place
    EXPECT_THROW(batch.Add(dir / "kept.txt",
                           [](TStream &s) {
                             s.WriteBuffer("new", 3);
                             throw Exception("disk full");
                           }),
                 Exception);
    batch.Commit();
    ASSERT_EQ(written.size(), many);
    EXPECT_EQ(written.back(), "f" + std::to_string(many - 1));
    batch.Add(dir / "kept.txt", write("never")); // not committed
  }
  EXPECT_EQ(ReadFileBytes(dir / "kept.txt").size(), 3u);
  EXPECT_EQ(entries(), static_cast<long>(TAtomicFileBatch::MaxPendingFiles + 3 + 1));

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TAtomicFileBatch batch;
    for (int i = 0; i < 5; ++i)
      batch.Add(dir / ("g" + std::to_string(i)), write("y"));
    ::kill(::getpid(), SIGTERM);
    ::_exit(0); // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(entries(), static_cast<long>(TAtomicFileBatch::MaxPendingFiles + 3 + 1));
}

// A signal that comes while files are put in place waits until they all are: the command ends
// before or after them, never between them.
TEST_F(AtomicFileTest, ASignalWaitsWhileFilesArePutInPlace) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TRemoveOnSignal handlers(dir / "unused"); // installs the handlers
    {
      const TSignalsHeld held;
      ::kill(::getpid(), SIGHUP);
      std::ofstream(dir / "placed") << "after the signal";
    }
    ::_exit(0); // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
  EXPECT_TRUE(std::filesystem::exists(dir / "placed"));
}

TEST(FileStream, OpenErrorsNameTheFile) {
  try {
    TFileStream s("/nonexistent/x.ico", fmOpenRead);
    FAIL();
  } catch (const EFOpenError &e) {
    EXPECT_NE(std::string(e.what()).find("Cannot open file \"/nonexistent/x.ico\""),
              std::string::npos);
  }
}

} // namespace
} // namespace glyx
