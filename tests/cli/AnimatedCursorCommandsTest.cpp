// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Animated cursors through glyx: the frames and steps shown, the frames listed and extracted.
#include "support/AniBuilder.h"
#include "support/IcoBuilder.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace glyx {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::IcoBuilder;
using test::RunResult;

// SetUp writes spin.ani into the temporary tree before each test, and Run passes FDir as the
// working folder, so the tests can name files relative to the tree's root.
class AnimatedCursorCommands : public testing::Test {
protected:
  void SetUp() override {
    test::AniBuilder ani;
    // Frame 0 is a cursor with hot spot (2, 3) and frame 1 is a plain icon, so the shown listing
    // has a hot spot column only for frame 0.
    ani.Frames = {IcoBuilder().Cursor().AddBitmap(32, 32, 1).HotSpot(2, 3).Build(),
                  IcoBuilder().AddBitmap(16, 16, 4).Build()};
    // Three steps over two frames, so frame 0 is shown twice; the rates pair with steps by
    // position, in sixtieths of a second, as the step table prints them.
    ani.Sequence = {0, 1, 0};
    ani.Rates = {4, 8, 12};
    FFile = test::WriteFile(FDir / "spin.ani", ani.Build());
  }

  RunResult Run(const std::vector<std::string> &Args) { return test::RunGlyx(Args, FDir); }

  test::TempTree FTree;
  // FTree is declared above FDir, so it is constructed first and Root() is ready when FDir is
  // initialized from it.
  const fs::path FDir = FTree.Root();
  fs::path FFile;
};

TEST_F(AnimatedCursorCommands, IcoShowsFramesThenSteps) {
  const RunResult r = Run({"ico", FFile.string()});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The byte counts match standard icon bitmaps: 40 header + 8 palette + 128 colour + 128 mask =
  // 304 for 32x32 at 1 bpp, and 40 + 64 + 128 + 64 = 296 for 16x16 at 4 bpp.
  EXPECT_EQ(r.Out, FFile.string() + ": animated cursor, 2 frames, 3 steps\n"
                                    "frame 0: cursor, 1 image\n"
                                    "index  size       bpp  format     bytes  hot spot\n"
                                    "    0  32x32        1  BMP          304  2,3       current\n"
                                    "frame 1: icon, 1 image\n"
                                    "index  size       bpp  format     bytes\n"
                                    "    0  16x16        4  BMP          296  current\n"
                                    " step  frame  rate (1/60 s)\n"
                                    "    0      0  4\n"
                                    "    1      1  8\n"
                                    "    2      0  12\n");

  const RunResult json = Run({"ico", FFile.string(), "--json"});
  ASSERT_EQ(json.Status, 0) << json.Err;
  const auto doc = nlohmann::json::parse(json.Out);
  EXPECT_EQ(doc["frames"].size(), 2u);
  EXPECT_EQ(doc["frames"][0]["cursor"], true);
  // Step 2 goes back to frame 0 at rate 12, the last entry of Sequence and Rates.
  EXPECT_EQ(doc["steps"][2], nlohmann::json::parse(R"({"frame": 0, "rate": 12})"));

  // The test expects resaving an animated cursor to fail with status 1 and to leave no output file
  // behind.
  const RunResult resave = Run({"ico", FFile.string(), "--resave", (FDir / "out.ani").string()});
  EXPECT_EQ(resave.Status, 1);
  EXPECT_FALSE(fs::exists(FDir / "out.ani"));
}

TEST_F(AnimatedCursorCommands, FramesAreCountedListedAndExtractedAsCursorsOrIcons) {
  const RunResult icons = Run({"icons", FFile.string()});
  ASSERT_EQ(icons.Status, 0) << icons.Err;
  // The icons command counts each frame as one icon.
  EXPECT_NE(icons.Out.find("spin.ani: 2 icons\n"), std::string::npos) << icons.Out;

  const fs::path out = FDir / "out";
  // With --all each frame is written as stem_index, with .cur for a cursor frame and .ico for an
  // icon frame, and every path is printed on its own line.
  const RunResult extract = Run({"extract", FFile.string(), "--all", "-o", out.string()});
  ASSERT_EQ(extract.Status, 0) << extract.Err;
  EXPECT_EQ(extract.Out,
            (out / "spin_0.cur").string() + "\n" + (out / "spin_1.ico").string() + "\n");
  const RunResult frame = Run({"ico", (out / "spin_0.cur").string(), "--json"});
  ASSERT_EQ(frame.Status, 0) << frame.Err;
  // Reading the extracted cursor back shows that frame 0's hot spot y of 3 survived extraction.
  EXPECT_EQ(nlohmann::json::parse(frame.Out)["images"][0]["hotspot_y"], 3);
}

// A cursor image stored as PNG keeps its hot spot through every command that writes cursors:
// resaving, extracting, the frames of an animated cursor and a cursor made from a picture.
TEST_F(AnimatedCursorCommands, PngCursorImagesKeepTheirHotSpot) {
  const Bytes pngCursor = IcoBuilder().Cursor().AddPng(32, 32).HotSpot(10, 12).Build();
  const fs::path cur = test::WriteFile(FDir / "big.cur", pngCursor);
  test::AniBuilder ani;
  ani.Frames = {pngCursor};
  test::WriteFile(FDir / "png.ani", ani.Build());
  test::WriteFile(FDir / "in.png", test::PngImageBytes(32, 32));

  // Each case lists the arguments, the file that command writes (relative to the tree's root, the
  // working folder), and the hot spot that file must hold.
  const struct {
    std::vector<std::string> Args;
    std::string Written;
    int X, Y;
  } cases[] = {
      {{"ico", "big.cur", "--resave", "resaved.cur"}, "resaved.cur", 10, 12},
      {{"extract", "big.cur", "--all", "-o", "x"}, "x/big_0.cur", 10, 12},
      {{"extract", "png.ani", "--all", "-o", "frames"}, "frames/png_0.cur", 10, 12},
      {{"make-icon", "made.cur", "in.png", "--hotspot", "5,7", "--png"}, "made.cur", 5, 7},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Written);
    const RunResult made = Run(c.Args);
    ASSERT_EQ(made.Status, 0) << made.Err;
    const RunResult shown = Run({"ico", c.Written, "--json"});
    ASSERT_EQ(shown.Status, 0) << shown.Err;
    // Only the first image is checked, since every source cursor here holds a single PNG image.
    const auto image = nlohmann::json::parse(shown.Out)["images"][0];
    EXPECT_EQ(image["png"], true);
    EXPECT_EQ(image["bpp"], 32);
    EXPECT_EQ(image["hotspot_x"], c.X);
    EXPECT_EQ(image["hotspot_y"], c.Y);
  }
}

} // namespace
} // namespace glyx
