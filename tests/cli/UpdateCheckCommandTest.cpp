#include "support/HttpTestServer.h"
#include "support/RunProgram.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace glyx {
namespace {

class UpdateCheckCommand : public ::testing::Test {
protected:
  void SetUp() override {
    // A SHA256 value that is not the one of "update!".
    const std::string page =
        test::MetaLine("GlyName", "Glyphary") + test::MetaLine("GlyVersion", "5.1.0.0") +
        test::MetaLine("GlyFile", "setup.bin") + test::MetaLine("GlyDownload", "setup.bin") +
        test::MetaLine("GlySHA256",
                       "e3bbbdc1ee69c7f3d3b5ac0bc2fc0a1a2c4e3a7e6ab2e7ba2f1c3fb3fd7bd1ac");
    Server.Route("/webupdate.html", page);
    Server.Route("/setup.bin", "update!");
  }

  test::RunResult Glyx(const std::vector<std::string> &Args) {
    return test::RunProgram(GLYX_EXE, Args, Temp.Root());
  }

  test::TempTree Temp;
  test::HttpTestServer Server;
};

TEST_F(UpdateCheckCommand, PrintsTheFoundVersion) {
  const auto result = Glyx({"update-check", Server.Url("/webupdate.html"), "--version", "5.0.3.12",
                            "--tag-prefix", "Gly"});
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_NE(result.Out.find("version    5.1.0.0\n"), std::string::npos) << result.Out;
  EXPECT_NE(result.Out.find("newer      yes\n"), std::string::npos) << result.Out;
  EXPECT_EQ(result.Out.find("saved"), std::string::npos) << "nothing is downloaded unasked";
}

TEST_F(UpdateCheckCommand, DownloadsOnlyAVerifiedFile) {
  const auto folder = Temp.AddFolder("in");
  auto result = Glyx({"update-check", Server.Url("/webupdate.html"), "--version", "5.0",
                      "--tag-prefix", "Gly", "--download", folder.string()});
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Err.find("does not match its SHA256 value"), std::string::npos) << result.Err;
  EXPECT_TRUE(std::filesystem::is_empty(folder));

  Server.Route(
      "/webupdate.html",
      test::MetaLine("GlyName", "Glyphary") + test::MetaLine("GlyVersion", "5.1") +
          test::MetaLine("GlyFile", "setup.bin") +
          test::MetaLine("GlyDownload", Server.Url("/setup.bin")) +
          test::MetaLine("GlyMD5", "217fbd4d9236f5255b8598c0e005fa9d")); // the MD5 of "update!"
  result = Glyx({"update-check", Server.Url("/webupdate.html"), "--version", "5.0", "--tag-prefix",
                 "Gly", "--download", folder.string()});
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_NE(result.Out.find("verified   yes"), std::string::npos) << result.Out;
  EXPECT_EQ(test::ReadText(folder / "setup.bin"), "update!");
}

TEST_F(UpdateCheckCommand, UntrustedCertificateIsAnError) {
  test::TestCertificates certificates(Temp.Root(), "IP:127.0.0.1");
  test::HttpTestServer secure(&certificates);
  secure.Route("/webupdate.html",
               test::MetaLine("Name", "Glyphary") + test::MetaLine("Version", "5.0"));
  auto result = Glyx({"update-check", secure.Url("/webupdate.html"), "--version", "5.0"});
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Err.find("certificate"), std::string::npos) << result.Err;
  result = Glyx({"update-check", secure.Url("/webupdate.html"), "--version", "5.0", "--cacert",
                 certificates.CAFile().string()});
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_NE(result.Out.find("newer      no"), std::string::npos) << result.Out;
}

} // namespace
} // namespace glyx
