// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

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
    // The page's meta names carry the Gly prefix, so every run that reads this page passes
    // --tag-prefix Gly.
    Server.Route("/webupdate.html", page);
    Server.Route("/setup.bin", "update!");
  }

  test::RunResult Glyx(const std::vector<std::string> &Args) {
    return test::RunGlyx(Args, Temp.Root());
  }

  test::TempTree Temp;
  test::HttpTestServer Server;
};

TEST_F(UpdateCheckCommand, PrintsTheFoundVersion) {
  const auto result = Glyx({"update-check", Server.Url("/webupdate.html"), "--version", "5.0.3.12",
                            "--tag-prefix", "Gly"});
  EXPECT_EQ(result.Status, 0) << result.Err;
  // The labels are padded to one column, so each search includes the exact spacing and the
  // trailing newline.
  EXPECT_NE(result.Out.find("version    5.1.0.0\n"), std::string::npos) << result.Out;
  EXPECT_NE(result.Out.find("newer      yes\n"), std::string::npos) << result.Out;
  EXPECT_EQ(result.Out.find("saved"), std::string::npos) << "nothing is downloaded unasked";
}

// From a plain-HTTP page nothing is downloaded unless asked, and then it is reported as not
// verified; a digest that does not match is an error that names the file's address.
TEST_F(UpdateCheckCommand, DownloadsOnlyWhatCanBeVerifiedOrIsAskedFor) {
  const auto folder = Temp.AddFolder("in");
  const std::vector<std::string> download = {"update-check", Server.Url("/webupdate.html"),
                                             "--version",    "5.0",
                                             "--tag-prefix", "Gly",
                                             "--download",   folder.string()};
  auto result = Glyx(download);
  // Without --keep-unverified the plain-HTTP page alone is refused before anything is fetched, so
  // the folder stays empty.
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Err.find("cannot be verified: the update page did not come over HTTPS"),
            std::string::npos)
      << result.Err;
  EXPECT_TRUE(std::filesystem::is_empty(folder));

  // Copies the arguments so the same download is retried with only --keep-unverified added.
  auto keep = download;
  keep.push_back("--keep-unverified");
  result = Glyx(keep);
  EXPECT_EQ(result.Status, 1);
  // Now the file is fetched, but its SHA256 differs from the page's value. The whole error text is
  // compared, so the message must carry the file's full URL, and no partial file may be left in
  // the folder.
  EXPECT_EQ(result.Err, "glyx: " + Server.Url("/setup.bin") +
                            ": The downloaded file does not match its SHA256 value\n");
  EXPECT_TRUE(std::filesystem::is_empty(folder));

  // The new page gives GlyDownload as an absolute URL instead of a relative name, and an MD5 that
  // matches the body. The next run therefore saves setup.bin, yet reports it as not verified
  // because the page came over HTTP.
  Server.Route(
      "/webupdate.html",
      test::MetaLine("GlyName", "Glyphary") + test::MetaLine("GlyVersion", "5.1") +
          test::MetaLine("GlyFile", "setup.bin") +
          test::MetaLine("GlyDownload", Server.Url("/setup.bin")) +
          test::MetaLine("GlyMD5", "217fbd4d9236f5255b8598c0e005fa9d")); // the MD5 of "update!"
  result = Glyx(keep);
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_NE(result.Out.find("verified   no (the update page did not come over HTTPS)"),
            std::string::npos)
      << result.Out;
  EXPECT_EQ(test::ReadText(folder / "setup.bin"), "update!");
}

// Text from the page reaches the terminal with its control characters escaped, and a failed
// redirection is an error even after a page that named a version.
TEST_F(UpdateCheckCommand, PageTextIsEscapedAndAFailedRedirectionFails) {
  // The product name holds an ESC and a BEL byte; the output must show them as the text \x1b and
  // \x07, so neither byte reaches the terminal raw.
  Server.Route("/webupdate.html", test::MetaLine("GlyName", "Gly\x1b]0;owned\x07phary") +
                                      test::MetaLine("GlyVersion", "5.1"));
  auto result = Glyx(
      {"update-check", Server.Url("/webupdate.html"), "--version", "5.0", "--tag-prefix", "Gly"});
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_NE(result.Out.find("product    Gly\\x1b]0;owned\\x07phary\n"), std::string::npos)
      << result.Out;

  // The page redirects to its own path, so following it would loop. The run fails with status 1
  // and prints nothing on standard output, even though the page named a version.
  Server.Route("/webupdate.html", test::MetaLine("GlyName", "Glyphary") +
                                      test::MetaLine("GlyVersion", "5.1") +
                                      test::MetaLine("GlyRedirection", "/webupdate.html"));
  result = Glyx(
      {"update-check", Server.Url("/webupdate.html"), "--version", "5.0", "--tag-prefix", "Gly"});
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Err.find("redirects in a circle"), std::string::npos) << result.Err;
  EXPECT_EQ(result.Out, "");
}

TEST_F(UpdateCheckCommand, UntrustedCertificateIsAnError) {
  test::TestCertificates certificates(Temp.Root(), "IP:127.0.0.1");
  test::HttpTestServer secure(&certificates);
  // There is no Gly prefix here and no --tag-prefix on these runs, so the plain Name and Version
  // meta names are the ones read.
  secure.Route("/webupdate.html",
               test::MetaLine("Name", "Glyphary") + test::MetaLine("Version", "5.0"));
  auto result = Glyx({"update-check", secure.Url("/webupdate.html"), "--version", "5.0"});
  EXPECT_EQ(result.Status, 1);
  EXPECT_NE(result.Err.find("certificate"), std::string::npos) << result.Err;
  // --cacert adds the test CA, so the run succeeds; the local 5.0 equals the page's 5.0, which is
  // reported as not newer.
  result = Glyx({"update-check", secure.Url("/webupdate.html"), "--version", "5.0", "--cacert",
                 certificates.CAFile().string()});
  EXPECT_EQ(result.Status, 0) << result.Err;
  EXPECT_NE(result.Out.find("newer      no"), std::string::npos) << result.Out;
}

} // namespace
} // namespace glyx
