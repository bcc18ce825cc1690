#include "platform/rtl/Streams.h"
#include "support/PeBuilder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace glyx {
namespace {

namespace fs = std::filesystem;

struct Result {
  int Status;
  std::string Out;
};

// Runs glyx with the arguments; standard error is merged into the output.
Result RunGlyx(const std::string &Arguments) {
  const std::string command = std::string("'") + GLYX_EXE + "' " + Arguments + " 2>&1";
  FILE *pipe = ::popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buffer;
  while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

class PeCommand : public ::testing::Test {
protected:
  void SetUp() override {
    Folder = fs::temp_directory_path() / ("glyx-pe-cli-" + std::to_string(::getpid()));
    fs::create_directories(Folder);
    test::PeOptions options;
    options.Before = {{".text", std::vector<std::uint8_t>(0x300, 0x90), 0x60000020}};
    options.After = {{".reloc", std::vector<std::uint8_t>(0x10, 1), 0x42000040, 5}};
    Library = Folder / "lib.icl";
    TMemoryStream(test::BuildPe({{u"16", u"1", 1033, std::vector<std::uint8_t>(712, 3), 1252},
                                 {u"10", u"NOTE", 0, {'h', 'e', 'l', 'l', 'o'}, 1252}},
                                options))
        .SaveToFile(Library);
  }
  void TearDown() override { fs::remove_all(Folder); }
  std::string Quoted(const fs::path &Path) const { return "'" + Path.string() + "'"; }

  fs::path Folder, Library;
};

TEST_F(PeCommand, ListsSectionsAndResourcesAsJson) {
  const Result r = RunGlyx("pe --json " + Quoted(Library));
  ASSERT_EQ(r.Status, 0) << r.Out;
  const auto json = nlohmann::json::parse(r.Out);
  ASSERT_EQ(json["sections"].size(), 3u);
  EXPECT_EQ(json["sections"][0]["name"], ".text");
  EXPECT_EQ(json["sections"][0]["virtualAddress"], 0x1000);
  EXPECT_EQ(json["sections"][0]["rawOffset"], 0x200);
  EXPECT_EQ(json["sections"][0]["characteristics"], 0x60000020);
  ASSERT_EQ(json["resources"].size(), 2u);
  EXPECT_EQ(json["resources"][0], nlohmann::json({{"type", "10"},
                                                  {"name", "NOTE"},
                                                  {"language", 0},
                                                  {"codePage", 1252},
                                                  {"size", 5},
                                                  {"class", "TAnsiResourceDetails"}}));
  EXPECT_EQ(json["resources"][1]["language"], 1033);
  EXPECT_EQ(json["resources"][1]["size"], 712);

  const Result text = RunGlyx("pe " + Quoted(Library));
  EXPECT_EQ(text.Status, 0);
  EXPECT_NE(text.Out.find("3 sections, 2 resources"), std::string::npos) << text.Out;
  EXPECT_NE(text.Out.find(".reloc"), std::string::npos);
}

TEST_F(PeCommand, ResaveKeepsABackupAndIsStable) {
  const fs::path first = Folder / "first.dll", second = Folder / "second.dll";
  ASSERT_EQ(RunGlyx("pe " + Quoted(Library) + " --resave " + Quoted(first)).Status, 0);
  ASSERT_EQ(RunGlyx("pe " + Quoted(first) + " --resave " + Quoted(second)).Status, 0);
  EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(second));
  ASSERT_EQ(RunGlyx("pe " + Quoted(second) + " --resave " + Quoted(first)).Status, 0);
  EXPECT_TRUE(fs::exists(Folder / "first.~dll"));
  EXPECT_FALSE(fs::exists(Folder / "second.~dll"));
}

TEST_F(PeCommand, ReportsErrorsAboutTheFile) {
  const fs::path wide = Folder / "wide.dll";
  test::PeOptions pe64;
  pe64.Pe64 = true;
  TMemoryStream(test::BuildPe({}, pe64)).SaveToFile(wide);
  const Result r = RunGlyx("pe " + Quoted(wide));
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Out, "glyx: " + wide.string() + ": Invalid Windows Image\n");

  const Result missing = RunGlyx("pe " + Quoted(Folder / "missing.dll"));
  EXPECT_EQ(missing.Status, 1);
  EXPECT_EQ(RunGlyx("pe").Status, 2);
  EXPECT_EQ(RunGlyx("pe " + Quoted(Library) + " --json --resave x.dll").Status, 2);
}

} // namespace
} // namespace glyx
