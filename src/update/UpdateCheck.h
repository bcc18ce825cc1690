// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The update check: reads the maker's update page (an HTML page whose META tags name the newest
// version, its file and digests), compares versions and can download the update. The transfer
// runs on a TDownloadThread; the component waits for it on the calling thread, delivers its
// progress there and lets the host handle its pending events meanwhile (OnProcessMessages).
//
// A download is written beside its target and renamed only when complete and verified: the
// page came over HTTPS (so its certificate was checked) and named the file's SHA256 value,
// which the file matches. A file that cannot be verified is not downloaded unless the host
// asks to keep it (uoKeepUnverified), and is never started; a verified file is started only
// when the host confirms (OnConfirmRun) and opens it (ShellOpen). Every transfer is bounded in
// time, speed and size (Limits). No Qt here: glyx runs it headless.
#include "platform/rtl/Streams.h"
#include "update/HttpClient.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace glyx {

enum TUpdateOption : unsigned {
  uoRunUpdate = 1,
  uoTerminate = 2,
  uoOverwrite = 4,
  uoKeepUnverified = 8, // download and keep a file that cannot be verified (never started)
};
using TUpdateOptions = unsigned;

enum class TVersionFormat { vfStandard, vfString, vfNumber };

// True when Found is a newer version than Current, read in Format.
bool IsNewerVersion(const std::string &Current, const std::string &Found, TVersionFormat Format);

// The last part of a file name a page gives, reduced to letters, digits and ". _ - +" (anything
// else becomes "_"), without leading dots; "" when nothing is left.
std::string SafeFileName(const std::string &Name);

class TProductInfo {
public:
  const std::string &URL() const { return FURL; }
  // An address without "http://" or "https://" in front (any case) gets "http://".
  void SetURL(const std::string &Value);
  std::string Version = "1.0";
  TVersionFormat VersionFormat = TVersionFormat::vfStandard;

private:
  std::string FURL = "http://";
};

// The META names looked for on the update page.
struct TTagInfo {
  std::string Author = "Author";
  std::string Email = "Email";
  std::string ClientFileName = "File";
  std::string Download = "Download";
  std::string Page = "Page";
  std::string ProductName = "Name";
  std::string Redirection = "Redirection";
  std::string RunParameters = "RunParameters";
  std::string Version = "Version";
  std::string MD5 = "MD5";
  std::string SHA256 = "SHA256";

  // Every name with Prefix in front, so one page can serve several products.
  void AddPrefix(const std::string &Prefix);
};

// One GET on its own thread: the page as text lines, or a file into a stream. Progress goes
// into a queue that WaitFor hands to the waiting thread in order.
class TDownloadThread {
public:
  using TProgress = std::function<void(std::int64_t Total, std::int64_t Downloaded)>;

  struct TRequest {
    std::string URL, AltURL, UserName, Password;
    std::uint16_t Port = 80;
    std::filesystem::path CAFile;
    TStream *Target = nullptr; // a binary transfer writes here; nullptr reads text lines
    THttpLimits Limits;
  };

  explicit TDownloadThread(TRequest Request);
  ~TDownloadThread();
  TDownloadThread(const TDownloadThread &) = delete;
  TDownloadThread &operator=(const TDownloadThread &) = delete;

  void Abort() { FAborting = true; }
  // Runs on the waiting thread until the transfer has ended: delivers the queued progress and
  // calls ProcessMessages between waits.
  void WaitFor(const TProgress &Progress, const std::function<void()> &ProcessMessages);

  std::thread::id Id() const { return FThread.get_id(); }
  bool Success() const { return FSuccess; }
  const std::string &Error() const { return FError; }
  const std::vector<std::string> &Info() const { return FInfo; }
  // Digests of a downloaded file, lower-case hexadecimal.
  const std::string &MD5() const { return FMD5; }
  const std::string &SHA256() const { return FSHA256; }

private:
  void Execute();

  TRequest FRequest;
  std::atomic<bool> FAborting = false;
  bool FSuccess = false;
  std::string FError, FMD5, FSHA256;
  std::vector<std::string> FInfo;

  std::mutex FLock;
  std::condition_variable FChanged;
  std::deque<std::pair<std::int64_t, std::int64_t>> FProgress;
  bool FFinished = false;
  std::thread FThread;
};

class TUpdateCheck {
public:
  using TNotifyEvent = std::function<void(TUpdateCheck &Sender)>;
  using TDownloadEvent =
      std::function<void(TUpdateCheck &Sender, std::int64_t Total, std::int64_t Downloaded)>;
  using TDownloadFileEvent =
      std::function<void(TUpdateCheck &Sender, const std::filesystem::path &FileName)>;
  using TClientFileExistsEvent =
      std::function<void(TUpdateCheck &Sender, std::filesystem::path &FileName, bool &Overwrite)>;
  using TGetClientFileNameEvent =
      std::function<void(TUpdateCheck &Sender, std::filesystem::path &FileName)>;
  using TUpdateAvailableEvent =
      std::function<void(TUpdateCheck &Sender, const std::string &CurrentVersion,
                         const std::string &NewVersion, bool &CanUpdate)>;
  using TConfirmRunEvent =
      std::function<void(TUpdateCheck &Sender, const std::filesystem::path &FileName, bool &Run)>;

  TUpdateCheck() = default;
  ~TUpdateCheck();
  TUpdateCheck(const TUpdateCheck &) = delete;
  TUpdateCheck &operator=(const TUpdateCheck &) = delete;

  // True when a newer version was found, downloaded and handled.
  bool CheckForAnUpdate();
  // Asks a running transfer to stop.
  void Abort();

  TTagInfo TagInfo;
  TProductInfo ProductInfo;
  std::string UserName, Password; // sent only over HTTPS
  TUpdateOptions Options = uoRunUpdate | uoTerminate;
  std::filesystem::path TargetFolder;
  std::uint16_t HTTPPort = 80;  // used when an address names no port (HTTPS keeps 443 for 80)
  std::filesystem::path CAFile; // certificates to trust instead of the system's store
  // Bounds of every transfer; MaxBytes bounds the update file (a page is at most 1 MB).
  THttpLimits Limits{.MaxBytes = 100 << 20};

  TDownloadFileEvent OnBeforeDownload, OnAfterDownload;
  TDownloadEvent OnDownload;
  TNotifyEvent OnDownloadError;
  TUpdateAvailableEvent OnUpdateAvailable;
  TGetClientFileNameEvent OnGetClientFileName;
  TClientFileExistsEvent OnClientFileExists;
  TNotifyEvent OnBeforeGetInfo, OnAfterGetInfo, OnCannotExecute, OnNoUpdateFound;
  // Asked before a verified download is started; Run starts false.
  TConfirmRunEvent OnConfirmRun;
  // The host's ways to start a file, to end the program after it and to handle its pending
  // events while a transfer runs; unset, nothing is started, ended or handled.
  std::function<bool(const std::filesystem::path &FileName, const std::string &Parameters)>
      ShellOpen;
  std::function<void()> TerminateProgram;
  std::function<void()> OnProcessMessages;

  const std::string &ProductVersion() const { return FProductVersion; }
  const std::string &UpdateURL() const { return FUpdateURL; }
  const std::string &ClientFileName() const { return FClientFileName; }
  const std::string &RedirectionURL() const { return FRedirectionURL; }
  const std::string &Author() const { return FAuthor; }
  const std::string &EMail() const { return FEMail; }
  const std::string &ProductName() const { return FProductName; }
  const std::string &RunParameters() const { return FRunParameters; }
  const std::string &Page() const { return FPage; }
  const std::string &MD5() const { return FMD5; }
  const std::string &SHA256() const { return FSHA256; }
  // The saved update, once a download succeeded.
  const std::filesystem::path &LocalFileName() const { return FLocalFileName; }
  bool Verified() const { return FVerified; }
  // Why a kept download is not verified ("" when it is).
  const std::string &Unverified() const { return FUnverified; }
  // The file's address and the local name chosen for it, once the download begins.
  const std::string &DownloadAddress() const { return FDownloadAddress; }
  const std::filesystem::path &TargetFileName() const { return FTargetFileName; }
  const std::string &DownloadError() const { return FDownloadError; }
  // The last check stopped on a failure (DownloadError says which).
  bool Failed() const { return FFailed; }
  bool Active() const { return FActive; }
  std::thread::id ThreadId() const;

  // Reads the META values of the page's lines (exposed for the tests).
  void ParsePage(const std::vector<std::string> &Lines);

private:
  bool GetInfo();
  bool ReadPage(const std::string &Address);
  bool GetUpdateFile();
  // Runs one transfer to its end, waiting as described above.
  std::unique_ptr<TDownloadThread> Download(const std::string &Address, TStream *Target);
  // Sets DownloadError and raises OnDownloadError.
  void Fail(const std::string &Error);
  void RunUpdate();

  // Why the file the page names cannot be verified ("" when it can).
  std::string UnverifiableReason() const;

  std::string FProductVersion, FUpdateURL, FClientFileName, FRedirectionURL, FAuthor, FEMail,
      FProductName, FRunParameters, FPage, FMD5, FSHA256, FDownloadError, FUnverified,
      FDownloadAddress;
  std::filesystem::path FLocalFileName, FTargetFileName;
  std::vector<std::string> FInfo;
  bool FPageSecure = false; // the last page came over HTTPS
  bool FFailed = false;
  bool FVerified = false;
  bool FActive = false;
  TDownloadThread *FThread = nullptr; // the running transfer, owned by Download
};

} // namespace glyx
