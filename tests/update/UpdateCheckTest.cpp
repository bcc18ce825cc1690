#include "components/update/UpdateCheck.h"
#include "components/update/Digests.h"
#include "support/HttpTestServer.h"
#include "support/TempTree.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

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

TEST(UpdateCheckPage, ReadsUpperCaseMetaNamesOnly) {
  TUpdateCheck check;
  check.TagInfo.AddPrefix("ABC");
  check.ParsePage({
      "<META NAME=\"ABCVersion\" content=\"5.1.0.0\">", // content in lower case is read
      "<meta name=\"ABCName\" CONTENT=\"Lower\">",      // the name in lower case is not
      "<META NAME=\"Name\" CONTENT=\"Unprefixed\">",    // without the prefix it is another tag
      "<META NAME=\"abcfile\" CONTENT=\"first.exe\">",  // names compare without regard to case
      "<META NAME=\"ABCFile\" CONTENT=\"setup.exe\">",  // a later line wins
      "<META NAME=\"ABCPage\" CONTENT=\"" + std::string(300, 'x') + "\">", // too long: empty
  });
  EXPECT_EQ(check.ProductVersion(), "5.1.0.0");
  EXPECT_EQ(check.ProductName(), "");
  EXPECT_EQ(check.ClientFileName(), "setup.exe");
  EXPECT_EQ(check.Page(), "");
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
    check.Options = uoOverwrite;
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

TEST_F(UpdateCheckTest, DownloadsRelativeFileBesideThePageAndVerifiesIt) {
  ServePage();
  EXPECT_TRUE(check.CheckForAnUpdate());
  EXPECT_EQ(Events,
            (std::vector<std::string>{"available 5.0.3.12 5.1.0.0", "downloaded setup.bin"}));
  EXPECT_TRUE(check.Verified());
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

TEST_F(UpdateCheckTest, DigestsDecideVerified) {
  struct Case {
    std::string Extra;
    bool Result, Verified;
    const char *Error;
  } cases[] = {
      {"", true, false, ""},                                // no digest given
      {test::MetaLine("MD5", Md5Of(File)), true, true, ""}, // MD5 matches
      {test::MetaLine("SHA256", Sha256Of(File)) + test::MetaLine("MD5", Md5Of(File)), true, true,
       ""},
      {test::MetaLine("MD5", Md5Of("other")), false, false, "MD5"}, // MD5 differs
      {test::MetaLine("SHA256", Sha256Of("other")) + test::MetaLine("MD5", Md5Of(File)), false,
       false, "SHA256"},
  };
  for (const Case &c : cases) {
    std::filesystem::remove_all(Target);
    std::filesystem::create_directory(Target);
    ServePage(c.Extra);
    EXPECT_EQ(check.CheckForAnUpdate(), c.Result) << c.Extra;
    EXPECT_EQ(check.Verified(), c.Verified) << c.Extra;
    if (c.Result) {
      EXPECT_EQ(Entries(Target), std::vector<std::string>{"setup.bin"});
    } else {
      EXPECT_NE(check.DownloadError().find(c.Error), std::string::npos) << check.DownloadError();
      EXPECT_TRUE(Entries(Target).empty()) << "a refused download leaves nothing behind";
    }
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
  Server.Route("/dir/setup.bin",
               {.Body = File, .BlockSize = 1000, .Pause = std::chrono::milliseconds(5)});
  std::vector<std::int64_t> done;
  const auto caller = std::this_thread::get_id();
  bool otherThread = false;
  check.OnDownload = [&](TUpdateCheck &Sender, std::int64_t Total, std::int64_t Downloaded) {
    otherThread |= std::this_thread::get_id() != caller;
    EXPECT_NE(Sender.ThreadId(), std::thread::id());
    if (Total == static_cast<std::int64_t>(File.size()))
      done.push_back(Downloaded);
  };
  ASSERT_TRUE(check.CheckForAnUpdate());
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

TEST_F(UpdateCheckTest, RedirectionCycleIsStopped) {
  Server.Route("/dir/webupdate.html", test::MetaLine("Redirection", "second.html"));
  Server.Route("/dir/second.html",
               test::MetaLine("Redirection", Server.Url("/dir/webupdate.html")));
  EXPECT_FALSE(check.CheckForAnUpdate());
  EXPECT_NE(check.DownloadError().find("circle"), std::string::npos) << check.DownloadError();
  EXPECT_EQ(Server.Requests().size(), 2u);
}

TEST_F(UpdateCheckTest, RedirectionIsFollowedAndDownloadIsRelativeToTheFirstPage) {
  ServePage();
  Server.Route("/start.html", test::MetaLine("Redirection", "/dir/webupdate.html"));
  Server.Route("/setup.bin", File);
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

TEST_F(UpdateCheckTest, OnlyAVerifiedConfirmedDownloadIsStarted) {
  struct Case {
    bool Digest, Confirm;
    int Opened;
  } cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
  for (const Case &c : cases) {
    ServePage(c.Digest ? test::MetaLine("MD5", Md5Of(File)) : "");
    check.Options = uoRunUpdate | uoOverwrite | uoTerminate;
    int asked = 0, opened = 0, ended = 0;
    check.OnConfirmRun = [&](TUpdateCheck &, const std::filesystem::path &, bool &Run) {
      ++asked;
      Run = c.Confirm;
    };
    check.ShellOpen = [&](const std::filesystem::path &File, const std::string &) {
      EXPECT_EQ(File, Target / "setup.bin");
      ++opened;
      return true;
    };
    check.TerminateProgram = [&] { ++ended; };
    EXPECT_TRUE(check.CheckForAnUpdate());
    EXPECT_EQ(asked, c.Digest ? 1 : 0);
    EXPECT_EQ(opened, c.Opened);
    EXPECT_EQ(ended, c.Opened);
  }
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
