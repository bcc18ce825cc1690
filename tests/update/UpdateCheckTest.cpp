// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "update/UpdateCheck.h"
#include "support/HttpTestServer.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"
#include "update/Digests.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace glyx {
namespace {

using test::HttpTestServer;
using test::TestCertificates;
using test::TestResponse;

std::string Md5Of(const std::string &Data) {
  TDigests digests;
  digests.Update({reinterpret_cast<const std::uint8_t *>(Data.data()), Data.size()});
  digests.Finish();
  return digests.MD5();
}

std::string Sha256Of(const std::string &Data) {
  TDigests digests;
  digests.Update({reinterpret_cast<const std::uint8_t *>(Data.data()), Data.size()});
  digests.Finish();
  return digests.SHA256();
}

// The names of the entries of Folder.
std::vector<std::string> Entries(const std::filesystem::path &Folder) {
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(Folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(VersionCompare, FollowsEachFormat) {
  struct Case {
    const char *Current, *Found;
    TVersionFormat Format;
    bool Newer;
  } cases[] = {
      {"5.0.3.12", "5.1.0.0", TVersionFormat::vfStandard, true},
      {"5.1.0.0", "5.1.0.0", TVersionFormat::vfStandard, false},
      {"5.1.0.0", "5.0.9.9", TVersionFormat::vfStandard, false},
      {"5.0", "5.0.1", TVersionFormat::vfStandard, false},
      {"5.0", "5.1", TVersionFormat::vfStandard, true},
      {"5.9", "5.10", TVersionFormat::vfStandard, true},
      {"5.x", "5.1", TVersionFormat::vfStandard, true}, // a part that is no number counts 0
      {"5.0", "99999999999999999999999999.1", TVersionFormat::vfStandard, true}, // any length
      {"99999999999999999999999999.1", "99999999999999999999999999.0", TVersionFormat::vfStandard,
       false},
      {"5.007", "5.7", TVersionFormat::vfStandard, false}, // leading zeros do not count
      {"1.9", "1.10", TVersionFormat::vfString, false},
      {"1.9", "2.0", TVersionFormat::vfString, true},
      {"1.5", "1.25", TVersionFormat::vfNumber, false},
      {"1.5", "2", TVersionFormat::vfNumber, true},
      {"1.5", "two", TVersionFormat::vfNumber, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsNewerVersion(c.Current, c.Found, c.Format), c.Newer)
        << c.Current << " against " << c.Found;
}

TEST(UpdateCheckPage, ReadsEveryMetaTagInAnyCase) {
  TUpdateCheck check;
  check.TagInfo.AddPrefix("ABC");
  check.ParsePage({
      "<META NAME=\"ABCVersion\" content=\"5.1.0.0\">", // content in lower case is read
      "<meta name=\"ABCName\" CONTENT=\"Lower\">",      // and so is the name
      "<META NAME=\"Name\" CONTENT=\"Unprefixed\">",    // without the prefix it is another tag
      "<META NAME=\"abcfile\" CONTENT=\"first.exe\">",  // names compare without regard to case
      "<META NAME=\"ABCFile\" CONTENT=\"setup.exe\">",  // a later line wins
      "<META NAME=\"ABCPage\" CONTENT=\"" + std::string(300, 'x') + "\">", // too long: empty
      // two tags on a line; a tag without content takes none of the next one's
      "<meta name=\"ABCAuthor\" content=\"Orvanta\"><meta name=\"ABCEmail\">"
      "<meta name=\"ABCMD5\" content=\"abc\">",
  });
  EXPECT_EQ(check.ProductVersion(), "5.1.0.0");
  EXPECT_EQ(check.ProductName(), "Lower");
  EXPECT_EQ(check.ClientFileName(), "setup.exe");
  EXPECT_EQ(check.Page(), "");
  EXPECT_EQ(check.Author(), "Orvanta");
  EXPECT_EQ(check.EMail(), "");
  EXPECT_EQ(check.MD5(), "abc");
}

TEST(UpdateCheckPage, FileNamesArePlainAndSafe) {
  const struct {
    const char *Given, *Saved;
  } cases[] = {{"setup-5.1_x64+.exe", "setup-5.1_x64+.exe"},
               {"../../escape.bin", "escape.bin"},
               {"evil\x1b]0;title\x07\n.exe", "evil__0_title__.exe"},
               {"..hidden", "hidden"},
               {"..", ""},
               {"dir/", ""}};
  for (const auto &c : cases)
    EXPECT_EQ(SafeFileName(c.Given), c.Saved) << c.Given;
}

TEST(UpdateCheckPage, AddressGetsHttpInFront) {
  TProductInfo info;
  EXPECT_EQ(info.URL(), "http://");
  info.SetURL("example.org/webupdate.html");
  EXPECT_EQ(info.URL(), "http://example.org/webupdate.html");
  info.SetURL("HTTPS://example.org/webupdate.html");
  EXPECT_EQ(info.URL(), "HTTPS://example.org/webupdate.html");
}

// An update page at /dir/webupdate.html naming Version 5.1.0.0 and a relative download.
class UpdateCheckTest : public ::testing::Test {
protected:
  void SetUp() override {
    Target = Temp.AddFolder("target");
    check.ProductInfo.Version = "5.0.3.12";
    check.ProductInfo.SetURL(Server.Url("/dir/webupdate.html"));
    check.HTTPPort = Server.Port();
    check.TargetFolder = Target;
    // This server speaks plain HTTP, so nothing it serves can be verified: keep it anyway.
    check.Options = uoOverwrite | uoKeepUnverified;
    check.OnDownloadError = [this](TUpdateCheck &) { Events.push_back("error"); };
    check.OnNoUpdateFound = [this](TUpdateCheck &) { Events.push_back("none"); };
    check.OnUpdateAvailable = [this](TUpdateCheck &, const std::string &Current,
                                     const std::string &Found, bool &) {
      Events.push_back("available " + Current + " " + Found);
    };
    check.OnAfterDownload = [this](TUpdateCheck &, const std::filesystem::path &File) {
      Events.push_back("downloaded " + File.filename().string());
    };
  }

  void ServePage() { ServePage(test::MetaLine("MD5", Md5Of(File))); }
  void ServePage(const std::string &Extra) {
    Server.Route("/dir/webupdate.html",
                 "<HTML><HEAD>\n" + test::MetaLine("Name", "Glyphary") +
                     test::MetaLine("Version", "5.1.0.0") + test::MetaLine("File", "setup.bin") +
                     test::MetaLine("Download", "setup.bin") + Extra + "</HEAD></HTML>\n");
    Server.Route("/dir/setup.bin", File);
  }

  int FileRequests() const {
    int count = 0;
    for (const auto &request : Server.Requests())
      count += request.starts_with("GET /dir/setup.bin") ? 1 : 0;
    return count;
  }

  test::TempTree Temp;
  std::filesystem::path Target;
  HttpTestServer Server;
  const std::string File = std::string(5000, 'u') + "update";
  TUpdateCheck check;
  std::vector<std::string> Events;
};

TEST_F(UpdateCheckTest, SameVersionIsNoUpdate) {
  ServePage();
  check.ProductInfo.Version = "5.1.0.0";
  EXPECT_FALSE(check.CheckForAnUpdate());
  EXPECT_EQ(Events, std::vector<std::string>{"none"});
  EXPECT_EQ(FileRequests(), 0);
}

TEST_F(UpdateCheckTest, DownloadsRelativeFileBesideThePage) {
  ServePage();
  EXPECT_TRUE(check.CheckForAnUpdate());
  EXPECT_EQ(Events,
            (std::vector<std::string>{"available 5.0.3.12 5.1.0.0", "downloaded setup.bin"}));
  EXPECT_FALSE(check.Verified());
  EXPECT_EQ(check.Unverified(), "the update page did not come over HTTPS");
  EXPECT_EQ(check.LocalFileName(), Target / "setup.bin");
  EXPECT_EQ(test::ReadText(Target / "setup.bin"), File);
  EXPECT_EQ(Entries(Target), std::vector<std::string>{"setup.bin"});
  const auto requests = Server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_TRUE(requests[0].starts_with("GET /dir/webupdate.html HTTP/1.0")) << requests[0];
  EXPECT_NE(requests[0].find("User-Agent: TUpdateCheck"), std::string::npos);
}

TEST_F(UpdateCheckTest, PageFileNameCannotLeaveTheTargetFolder) {
  ServePage();
  Server.Route("/dir/webupdate.html", test::MetaLine("Name", "G") + test::MetaLine("Version", "6") +
                                          test::MetaLine("File", "../../escape.bin") +
                                          test::MetaLine("Download", "setup.bin") +
                                          test::MetaLine("MD5", Md5Of(File)));
  EXPECT_TRUE(check.CheckForAnUpdate());
  EXPECT_EQ(check.LocalFileName(), Target / "escape.bin");
}

TEST_F(UpdateCheckTest, HandlerThatRefusesStopsBeforeTheDownload) {
  ServePage();
  check.OnUpdateAvailable = [](TUpdateCheck &, const std::string &, const std::string &,
                               bool &CanUpdate) { CanUpdate = false; };
  EXPECT_FALSE(check.CheckForAnUpdate());
  EXPECT_EQ(FileRequests(), 0);
  EXPECT_TRUE(Entries(Target).empty());
}

TEST_F(UpdateCheckTest, CheckFromAHandlerWhileActiveReturnsFalse) {
  ServePage();
  int inner = -1;
  check.OnDownload = [&](TUpdateCheck &Sender, std::int64_t, std::int64_t) {
    if (inner < 0)
      inner = Sender.CheckForAnUpdate() ? 1 : 0;
  };
  check.CheckForAnUpdate();
  EXPECT_EQ(inner, 0);
  EXPECT_FALSE(check.Active());
}

// A digest that does not match refuses the file; a plain-HTTP page's file is never verified,
// and without being asked to keep it, it is not even downloaded.
TEST_F(UpdateCheckTest, DigestsRefuseAndPlainHttpIsNeverVerified) {
  struct Case {
    std::string Extra;
    TUpdateOptions Options;
    bool Result;
    const char *Error;
  } cases[] = {
      {test::MetaLine("SHA256", Sha256Of(File)), uoOverwrite, false, "cannot be verified"},
      {"", uoOverwrite | uoKeepUnverified, true, ""},
      {test::MetaLine("MD5", Md5Of(File)), uoOverwrite | uoKeepUnverified, true, ""},
      {test::MetaLine("MD5", Md5Of("other")), uoOverwrite | uoKeepUnverified, false, "MD5"},
      {test::MetaLine("SHA256", Sha256Of("other")) + test::MetaLine("MD5", Md5Of(File)),
       uoOverwrite | uoKeepUnverified, false, "SHA256"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Extra);
    std::filesystem::remove_all(Target);
    std::filesystem::create_directory(Target);
    ServePage(c.Extra);
    check.Options = c.Options;
    EXPECT_EQ(check.CheckForAnUpdate(), c.Result);
    EXPECT_FALSE(check.Verified());
    EXPECT_EQ(check.Failed(), !c.Result);
    if (c.Result) {
      EXPECT_EQ(Entries(Target), std::vector<std::string>{"setup.bin"});
    } else {
      EXPECT_NE(check.DownloadError().find(c.Error), std::string::npos) << check.DownloadError();
      EXPECT_TRUE(Entries(Target).empty()) << "a refused download leaves nothing behind";
    }
  }
}

// Every transfer is bounded: a file larger than the limit, a page that trickles slower than
// the stall limit, and a download that outlasts the deadline all stop with their reason.
TEST_F(UpdateCheckTest, TransfersAreBoundedInSizeSpeedAndTime) {
  struct Case {
    const char *Name;
    TestResponse File;
    THttpLimits Limits;
    const char *Error;
  } cases[] = {
      {"too large", {.Body = File}, {.MaxBytes = 1000}, "Larger than the limit of 1000 bytes"},
      {"stalled",
       {.Body = std::string(40, 's'), .BlockSize = 2, .Pause = std::chrono::milliseconds(400)},
       {.StallBytesPerSecond = 100, .StallWindow = std::chrono::seconds(1)},
       "too slow"},
      {"too long",
       {.Body = std::string(60000, 'l'), .BlockSize = 1000, .Pause = std::chrono::milliseconds(25)},
       {.Deadline = std::chrono::seconds(1), .StallBytesPerSecond = 1},
       "timed out"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    ServePage();
    Server.Route("/dir/setup.bin", c.File);
    check.Limits = c.Limits;
    EXPECT_FALSE(check.CheckForAnUpdate());
    EXPECT_NE(check.DownloadError().find(c.Error), std::string::npos) << check.DownloadError();
    EXPECT_TRUE(Entries(Target).empty());
  }
}

TEST_F(UpdateCheckTest, FailedDownloadKeepsThePreviousFile) {
  ServePage(test::MetaLine("MD5", Md5Of("other")));
  test::WriteFile(Target / "setup.bin", {'o', 'l', 'd'});
  EXPECT_FALSE(check.CheckForAnUpdate());
  EXPECT_EQ(test::ReadText(Target / "setup.bin"), "old");
  EXPECT_EQ(Entries(Target), std::vector<std::string>{"setup.bin"});
}

TEST_F(UpdateCheckTest, ExistingFileWithoutOverwriteIsAnError) {
  ServePage();
  test::WriteFile(Target / "setup.bin", {'o', 'l', 'd'});
  check.Options = 0;
  EXPECT_FALSE(check.CheckForAnUpdate());
  EXPECT_EQ(check.DownloadError(), "Overwrite error");
  EXPECT_EQ(FileRequests(), 0);
}

TEST_F(UpdateCheckTest, ProgressArrivesInOrderOnTheCallingThread) {
  ServePage();
  // Each block of the file goes out once the caller has been told of the ones before it.
  std::mutex lock;
  std::condition_variable told;
  std::vector<std::int64_t> done;
  const auto toldOf = [&](std::size_t Sent) {
    std::unique_lock held(lock);
    told.wait_for(held, std::chrono::seconds(10),
                  [&] { return !done.empty() && done.back() >= static_cast<std::int64_t>(Sent); });
  };
  Server.Route("/dir/setup.bin", {.Body = File, .BlockSize = 1000, .BeforeBlock = toldOf});
  const auto caller = std::this_thread::get_id();
  bool otherThread = false;
  check.OnDownload = [&](TUpdateCheck &Sender, std::int64_t Total, std::int64_t Downloaded) {
    otherThread |= std::this_thread::get_id() != caller;
    EXPECT_NE(Sender.ThreadId(), std::thread::id());
    if (Total == static_cast<std::int64_t>(File.size())) {
      std::lock_guard held(lock);
      done.push_back(Downloaded);
      told.notify_all();
    }
  };
  ASSERT_TRUE(check.CheckForAnUpdate());
  std::lock_guard held(lock);
  EXPECT_FALSE(otherThread);
  ASSERT_GE(done.size(), 2u);
  EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
  EXPECT_EQ(done.back(), static_cast<std::int64_t>(File.size()));
}

TEST_F(UpdateCheckTest, AbortMidDownloadLeavesNoFile) {
  ServePage();
  Server.Route("/dir/setup.bin", {.Body = std::string(100000, 'z'),
                                  .BlockSize = 1000,
                                  .Pause = std::chrono::milliseconds(20)});
  check.OnDownload = [](TUpdateCheck &Sender, std::int64_t Total, std::int64_t) {
    if (Total == 100000)
      Sender.Abort();
  };
  EXPECT_FALSE(check.CheckForAnUpdate());
  EXPECT_EQ(check.DownloadError(), "Download aborted");
  EXPECT_TRUE(Entries(Target).empty());
}

// A redirection that fails is a failed check, even when the pages before it named a version.
TEST_F(UpdateCheckTest, FailedRedirectionsAreFailures) {
  const std::string named = test::MetaLine("Name", "G") + test::MetaLine("Version", "9");
  Server.Route("/dir/webupdate.html", named + test::MetaLine("Redirection", "second.html"));
  Server.Route("/dir/second.html",
               named + test::MetaLine("Redirection", Server.Url("/dir/webupdate.html")));
  EXPECT_FALSE(check.CheckForAnUpdate());
  EXPECT_TRUE(check.Failed());
  EXPECT_NE(check.DownloadError().find("circle"), std::string::npos) << check.DownloadError();
  EXPECT_EQ(Server.Requests().size(), 2u);

  Server.Route("/dir/webupdate.html", named + test::MetaLine("Redirection", "file:///etc/passwd"));
  EXPECT_FALSE(check.CheckForAnUpdate());
  EXPECT_TRUE(check.Failed());
  EXPECT_NE(check.DownloadError().find("Only http and https"), std::string::npos)
      << check.DownloadError();
}

TEST_F(UpdateCheckTest, RedirectionIsFollowedAndDownloadIsRelativeToTheFirstPage) {
  ServePage();
  Server.Route("/start.html", test::MetaLine("Redirection", "/dir/webupdate.html"));
  Server.Route("/setup.bin", File);
  Server.Route("/dir/webupdate.html",
               test::MetaLine("Name", "Glyphary") + test::MetaLine("Version", "5.1.0.0") +
                   test::MetaLine("File", "setup.bin") + test::MetaLine("Download", "/setup.bin"));
  check.ProductInfo.SetURL(Server.Url("/start.html"));
  EXPECT_TRUE(check.CheckForAnUpdate()) << check.DownloadError();
  EXPECT_EQ(check.ProductVersion(), "5.1.0.0");
  EXPECT_EQ(test::ReadText(Target / "setup.bin"), File);
}

TEST_F(UpdateCheckTest, CredentialsOverPlainHttpAreRefused) {
  ServePage();
  for (const bool inAddress : {false, true}) {
    if (inAddress)
      check.ProductInfo.SetURL("http://user:secret@127.0.0.1:" + std::to_string(Server.Port()) +
                               "/dir/webupdate.html");
    else
      check.UserName = "user", check.Password = "secret";
    EXPECT_FALSE(check.CheckForAnUpdate());
    EXPECT_NE(check.DownloadError().find("only over HTTPS"), std::string::npos);
    EXPECT_EQ(check.DownloadError().find("secret"), std::string::npos)
        << "the password is not shown";
    check.UserName.clear(), check.Password.clear();
  }
  EXPECT_TRUE(Server.Requests().empty());
}

// ---- HTTPS

class UpdateCheckTlsTest : public ::testing::Test {
protected:
  void Serve(HttpTestServer &Server) {
    Server.Route("/webupdate.html",
                 test::MetaLine("Name", "Glyphary") + test::MetaLine("Version", "5.0"));
    check.ProductInfo.SetURL(Server.Url("/webupdate.html"));
    check.HTTPPort = Server.Port();
    check.ProductInfo.Version = "5.0";
  }
  test::TempTree Temp;
  TUpdateCheck check;
};

TEST_F(UpdateCheckTlsTest, TrustedCertificateCarriesCredentials) {
  TestCertificates certificates(Temp.Root(), "IP:127.0.0.1");
  HttpTestServer server(&certificates);
  Serve(server);
  check.CAFile = certificates.CAFile();
  check.UserName = "user";
  check.Password = "secret";
  bool none = false;
  check.OnNoUpdateFound = [&](TUpdateCheck &) { none = true; };
  EXPECT_FALSE(check.CheckForAnUpdate());
  EXPECT_TRUE(none) << check.DownloadError();
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_NE(server.Requests()[0].find("Authorization: Basic dXNlcjpzZWNyZXQ="), std::string::npos);
}

// Only a file that an HTTPS page names with its SHA256 value is verified, and only a verified
// file the host confirms is started; MD5 alone is too weak, and an unverifiable file is kept only
// when asked (and never started).
TEST_F(UpdateCheckTlsTest, OnlyAVerifiedConfirmedDownloadIsStarted) {
  TestCertificates certificates(Temp.Root(), "IP:127.0.0.1");
  HttpTestServer server(&certificates);
  const std::string file = "the update";
  const auto target = Temp.AddFolder("target");
  struct Case {
    std::string Digest;
    TUpdateOptions Keep;
    bool Confirm, Kept;
    int Opened;
    const char *Unverified;
  } cases[] = {
      {test::MetaLine("SHA256", Sha256Of(file)), 0, true, true, 1, ""},
      {test::MetaLine("SHA256", Sha256Of(file)), 0, false, true, 0, ""},
      {test::MetaLine("MD5", Md5Of(file)), 0, true, false, 0, "only an MD5 value"},
      {test::MetaLine("MD5", Md5Of(file)), uoKeepUnverified, true, true, 0, "only an MD5 value"},
      {"", uoKeepUnverified, true, true, 0, "no SHA256 value"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Digest + (c.Confirm ? " confirmed" : " refused"));
    std::filesystem::remove_all(target);
    std::filesystem::create_directory(target);
    Serve(server);
    server.Route("/setup.bin", file);
    server.Route("/webupdate.html", test::MetaLine("Name", "Glyphary") +
                                        test::MetaLine("Version", "5.1") +
                                        test::MetaLine("File", "setup.bin") +
                                        test::MetaLine("Download", "setup.bin") + c.Digest);
    check.CAFile = certificates.CAFile();
    check.TargetFolder = target;
    check.Options = uoRunUpdate | uoTerminate | c.Keep;
    int asked = 0, opened = 0, ended = 0;
    check.OnConfirmRun = [&](TUpdateCheck &, const std::filesystem::path &, bool &Run) {
      ++asked;
      Run = c.Confirm;
    };
    check.ShellOpen = [&](const std::filesystem::path &File, const std::string &) {
      EXPECT_EQ(File, target / "setup.bin");
      ++opened;
      return true;
    };
    check.TerminateProgram = [&] { ++ended; };
    EXPECT_EQ(check.CheckForAnUpdate(), c.Kept) << check.DownloadError();
    EXPECT_EQ(std::filesystem::exists(target / "setup.bin"), c.Kept);
    EXPECT_EQ(check.Verified(), c.Kept && !*c.Unverified);
    EXPECT_NE((check.Failed() ? check.DownloadError() : check.Unverified()).find(c.Unverified),
              std::string::npos);
    EXPECT_EQ(asked, check.Verified() ? 1 : 0);
    EXPECT_EQ(opened, c.Opened);
    EXPECT_EQ(ended, c.Opened);
  }
}

TEST_F(UpdateCheckTlsTest, UntrustedOrMisnamedCertificateIsRefused) {
  struct Case {
    const char *AltName;
    bool TrustCA;
  } cases[] = {{"IP:127.0.0.1", false}, {"DNS:localhost", true}};
  for (const Case &c : cases) {
    TestCertificates certificates(Temp.AddFolder("server"), c.AltName);
    TestCertificates other(Temp.AddFolder("other"), "IP:127.0.0.1");
    HttpTestServer server(&certificates);
    Serve(server);
    check.CAFile = c.TrustCA ? certificates.CAFile() : other.CAFile();
    int errors = 0;
    check.OnDownloadError = [&](TUpdateCheck &) { ++errors; };
    EXPECT_FALSE(check.CheckForAnUpdate());
    EXPECT_EQ(errors, 1);
    EXPECT_NE(check.DownloadError().find(c.TrustCA ? "127.0.0.1" : "certificate"),
              std::string::npos)
        << check.DownloadError();
    EXPECT_TRUE(server.Requests().empty());
  }
}

} // namespace
} // namespace glyx
