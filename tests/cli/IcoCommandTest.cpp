// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// glyx ico, run as the built program.
#include "icons/IconFormat.h"
#include "support/IcoBuilder.h"
#include "support/LittleEndian.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace glyx {
namespace {

using test::GetLE;
using test::PutLE;

namespace fs = std::filesystem;
using test::Bytes;
using test::IcoBuilder;
using test::ReadText;
using test::RunResult;

// Runs the built glyx ico on icon and cursor files that IcoBuilder writes into the fixture's
// temporary folder, and checks its text and JSON listings, its --resave output and its failures.
// Each test gets its own TempTree, and FDir is its root. Write puts data files into that root, and
// Run starts glyx there, so relative outputs and any stray files land where the tests can count
// them.
class IcoCommand : public testing::Test {
protected:
  fs::path Write(const std::string &Name, const Bytes &Data) {
    return test::WriteFile(FDir / Name, Data);
  }

  RunResult Run(const std::vector<std::string> &Args) { return test::RunGlyx(Args, FDir); }

  test::TempTree FTree;
  const fs::path FDir = FTree.Root();
};

TEST_F(IcoCommand, ListsTheImagesAsTheContainerHoldsThem) {
  const fs::path file = Write("a.ico", IcoBuilder().AddBitmap(16, 16, 4).AddPng(256, 256).Build());
  const RunResult r = Run({"ico", file.string()});
  EXPECT_EQ(r.Status, 0) << r.Err;
  // The PNG's byte count is whatever test::PngImageBytes produces, so this row is built from that
  // size rather than written out. %8zu right-aligns it under the bytes column.
  char pngRow[64];
  std::snprintf(pngRow, sizeof pngRow, "    1  256x256     32  PNG     %8zu\n",
                test::PngImageBytes(256, 256).size());
  EXPECT_EQ(r.Out, file.string() + ": icon, 2 images\n" +
                       "index  size       bpp  format     bytes\n" +
                       "    0  16x16        4  BMP          296  current\n" + pngRow);
  EXPECT_EQ(r.Err, "");
}

TEST_F(IcoCommand, JsonGivesCursorCurrentAndImages) {
  const fs::path file =
      Write("c.cur", IcoBuilder().Cursor().AddBitmap(32, 32, 1).HotSpot(4, 7).Build());
  const RunResult r = Run({"ico", file.string(), "--json"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  const auto json = nlohmann::json::parse(r.Out);
  // Comparing parsed JSON values means key order and whitespace in the program's output do not
  // matter.
  EXPECT_EQ(json, nlohmann::json::parse(R"({"cursor": true, "current": 0, "images": [
      {"width": 32, "height": 32, "bpp": 1, "png": false, "bytes": 304,
       "hotspot_x": 4, "hotspot_y": 7}]})"));
}

TEST_F(IcoCommand, ResaveWritesTheContainerBackInDirectoryOrder) {
  // The input stores its image data in reverse order with gaps. The expected file holds the same
  // three images laid out by default, back to back in directory order.
  const Bytes original = IcoBuilder()
                             .AddBitmap(48, 48, 32)
                             .AddBitmap(16, 16, 8)
                             .AddPng(64, 64)
                             .StoreOrder({2, 1, 0})
                             .Gap(3)
                             .Build();
  const fs::path file = Write("in.ico", original);
  const fs::path out = FDir / "out.ico";
  const RunResult r = Run({"ico", file.string(), "--resave", out.string()});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "");
  const std::string saved = ReadText(out);
  const Bytes expected =
      IcoBuilder().AddBitmap(48, 48, 32).AddBitmap(16, 16, 8).AddPng(64, 64).Build();
  ASSERT_EQ(saved.size(), expected.size());
  // Back to back in directory order; bitmap headers carry biSizeImage 0.
  Bytes withoutSizeImage = expected;
  // Only the first two entries are bitmaps; the third is PNG. For each bitmap, the image's offset
  // is read from its directory entry, and the 4 bytes at 20 past it are zeroed. That is where
  // biSizeImage sits in a 40-byte BITMAPINFOHEADER: 4 + 4 + 4 + 2 + 2 + 4 = 20.
  for (std::size_t i = 0; i < 2; ++i)
    PutLE(withoutSizeImage.data() +
              GetLE(expected.data() + IconFormat::DirectoryEntryAt(i) + IconFormat::EntryOffsetAt,
                    4) +
              20,
          0, 4);
  // ReadText yields chars, which may be signed, so each one is cast to uint8_t before it is
  // compared with the expected bytes.
  EXPECT_TRUE(std::equal(saved.begin(), saved.end(), withoutSizeImage.begin(),
                         [](char a, std::uint8_t b) { return std::uint8_t(a) == b; }));
}

TEST_F(IcoCommand, ErrorsNameTheFileAndLeaveTheOutputIntact) {
  Bytes broken = IcoBuilder().AddBitmap(16, 16, 4).Build();
  // Dropping the final byte cuts the image data short, so every read of this file must fail as an
  // invalid icon.
  broken.resize(broken.size() - 1);
  const fs::path file = Write("broken.ico", broken);
  // These three bytes must survive every case, which proves that a failed --resave never touches
  // its target.
  const fs::path out = Write("keep.ico", {1, 2, 3});

  struct Case {
    std::vector<std::string> Args;
    int Status;
    std::string Err;
  };
  const Case cases[] = {
      {{"ico", file.string()}, 1, "glyx: " + file.string() + ": Invalid icon format\n"},
      {{"ico", file.string(), "--resave", out.string()},
       1,
       "glyx: " + file.string() + ": Invalid icon format\n"},
      {{"ico", (FDir / "missing.ico").string()},
       1,
       "glyx: " + (FDir / "missing.ico").string() + ": Cannot open file \"" +
           (FDir / "missing.ico").string() + "\". No such file or directory\n"},
      {{"ico", FDir.string()}, 1, "glyx: " + FDir.string() + ": Is a directory\n"},
      {{"ico"}, 2, ""},
      {{"ico", file.string(), "--json", "--resave", out.string()}, 2, ""},
  };
  for (const Case &c : cases) {
    const RunResult r = Run(c.Args);
    EXPECT_EQ(r.Status, c.Status) << r.Err;
    // An empty Err means only the status is checked. The usage failures with status 2 have their
    // message left unchecked.
    if (!c.Err.empty()) {
      EXPECT_EQ(r.Err, c.Err);
    }
    // Every case fails, so nothing may reach standard output.
    EXPECT_EQ(r.Out, "");
  }
  EXPECT_EQ(ReadText(out), "\x01\x02\x03");
  // The folder's entry count must not grow, so a failed run left no temporary or partial file
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(FDir), fs::directory_iterator()), 4); // no debris
}

} // namespace
} // namespace glyx
