// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "update/UpdateCheck.h"

#include "platform/rtl/AtomicFile.h"
#include "update/Digests.h"
#include "update/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <memory>

namespace glyx {

namespace {

// An update page is a small HTML page; anything longer is not one.
constexpr std::size_t MaxPageBytes = 1 << 20;
// How far a META name or content may run before its closing quote.
constexpr std::size_t MaxValueLength = 255;
// WaitFor wakes at least this often, so the caller's message processing runs while a transfer is
// quiet.
constexpr std::chrono::milliseconds WaitSlice{20};

std::string Lower(std::string Text) {
  for (char &c : Text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Text;
}

std::string Upper(std::string Text) {
  for (char &c : Text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return Text;
}

// Only spaces and tabs are trimmed; an all-blank text gives an empty string.
std::string Trimmed(const std::string &Text) {
  const auto first = Text.find_first_not_of(" \t");
  return first == std::string::npos ? std::string()
                                    : Text.substr(first, Text.find_last_not_of(" \t") - first + 1);
}

// The text from Start to the next double quote, if that quote comes within MaxValueLength
// characters; else empty.
std::string QuotedFrom(const std::string &Line, std::size_t Start) {
  // With a Start of 10 and the quote at 20, the value is the ten characters between them; a quote
  // 255 or more characters away, or no quote at all, gives an empty value.
  if (Start > Line.size())
    return {};
  const auto end = Line.find('"', Start);
  if (end == std::string::npos || end - Start >= MaxValueLength)
    return {};
  return Line.substr(Start, end - Start);
}

// A version part as its digits without leading zeros ("0" when the part is not a number), so
// that parts compare as numbers of any length.
std::string VersionDigits(const std::string &Part) {
  // "007" gives "7", "000" gives "0", and "1a" or an empty part gives "0".
  if (Part.empty() || Part.find_first_not_of("0123456789") != std::string::npos)
    return "0";
  const auto first = Part.find_first_not_of('0');
  return first == std::string::npos ? "0" : Part.substr(first);
}

bool DigitsLess(const std::string &A, const std::string &B) {
  // Holds only for digits without leading zeros: the shorter string is the smaller number, so "9"
  // < "10", and strings of equal length compare character by character.
  return A.size() != B.size() ? A.size() < B.size() : A < B;
}

bool ReadNumber(const std::string &Text, double &Value) {
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  // The whole text must parse: "1.5x" and an empty text both fail.
  return error == std::errc() && end == Text.data() + Text.size() && !Text.empty();
}

// Compares part by part from the left. "1.2" against "1.10" finds 2 < 10, so Found is newer. Parts
// missing from Found read as 0, so "1.2.1" against "1.2" is not newer. Once Current has no parts
// left the answer is no, so "1.2" against "1.2.1" is not newer either.
bool IsNewerStandard(std::string Current, std::string Found) {
  for (;;) {
    const auto currentDot = Current.find('.'), foundDot = Found.find('.');
    const std::string current = VersionDigits(Current.substr(0, currentDot));
    const std::string found = VersionDigits(Found.substr(0, foundDot));
    if (DigitsLess(current, found))
      return true;
    if (DigitsLess(found, current))
      return false;
    if (currentDot == std::string::npos)
      return false;
    Current.erase(0, currentDot + 1);
    Found = foundDot == std::string::npos ? std::string() : Found.substr(foundDot + 1);
  }
}

// A trailing carriage return is dropped from each line; a final newline adds no empty line, and an
// empty text gives no lines.
std::vector<std::string> SplitLines(const std::string &Text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < Text.size()) {
    auto end = Text.find('\n', start);
    if (end == std::string::npos)
      end = Text.size();
    std::string line = Text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// A digest read from the page matches when it equals the computed one without regard to case.
bool DigestMatches(const std::string &Given, const std::string &Computed) {
  // Computed is FinalHex's lower-case text, so only Given needs folding.
  return Lower(Trimmed(Given)) == Computed;
}

} // namespace

std::string SafeFileName(const std::string &Name) {
  // Only the last path part survives. Every character other than a letter, a digit or . _ - +
  // becomes '_', and leading dots are removed: "../bin/set up.exe" gives "set_up.exe", and ".."
  // gives an empty name.
  std::string safe = std::filesystem::path(Name).filename().string();
  for (char &c : safe)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-' &&
        c != '+')
      c = '_';
  safe.erase(0, std::min(safe.find_first_not_of('.'), safe.size()));
  return safe;
}

bool IsNewerVersion(const std::string &Current, const std::string &Found, TVersionFormat Format) {
  switch (Format) {
  case TVersionFormat::vfStandard:
    return IsNewerStandard(Current, Found);
  // vfString compares bytes, so "9" counts as newer than "10".
  case TVersionFormat::vfString:
    return Found > Current;
  case TVersionFormat::vfNumber: {
    // Both texts must parse completely; if either does not, no update is reported.
    double current = 0, found = 0;
    return ReadNumber(Current, current) && ReadNumber(Found, found) && found > current;
  }
  }
  return false;
}

void TProductInfo::SetURL(const std::string &Value) {
  const std::string lower = Lower(Value);
  // The scheme check ignores case; an address without a scheme is taken as plain HTTP.
  FURL = lower.starts_with("http://") || lower.starts_with("https://") ? Value : "http://" + Value;
}

void TTagInfo::AddPrefix(const std::string &Prefix) {
  // Prefix goes in front of every tag name, so a prefix "app-" turns "version" into "app-version".
  for (std::string *name : {&Author, &Email, &ClientFileName, &Download, &Page, &ProductName,
                            &Redirection, &RunParameters, &Version, &MD5, &SHA256})
    *name = Prefix + *name;
}

// ---- The transfer thread

TDownloadThread::TDownloadThread(TRequest Request)
    : FRequest(std::move(Request)), FThread([this] { Execute(); }) {}

TDownloadThread::~TDownloadThread() {
  Abort();
  if (FThread.joinable())
    FThread.join();
}

void TDownloadThread::Execute() {
  // A Target means an update file, which is written to the stream and digested; no Target means
  // the update page, which is kept as text.
  const bool binary = FRequest.Target != nullptr;
  std::string text, stopReason;
  TDigests digests;
  std::int64_t downloaded = 0, declared = -1;
  try {
    THttpRequest request;
    request.URL = ResolveUrl(FRequest.AltURL, FRequest.URL);
    request.UserName = FRequest.UserName;
    request.Password = FRequest.Password;
    // Port 80 is the plain-HTTP default; an HTTPS address then keeps its own default.
    const bool secure = Lower(request.URL).starts_with("https://");
    request.Port = secure && FRequest.Port == 80 ? 0 : FRequest.Port;
    request.CAFile = FRequest.CAFile;
    request.Limits = FRequest.Limits;
    // The page is capped at 1 MiB, whatever the caller's limits say.
    if (!binary)
      request.Limits.MaxBytes = MaxPageBytes;

    THttpTransfer transfer;
    transfer.Aborting = [this] { return FAborting.load(); };
    transfer.OnData = [&](std::span<const std::uint8_t> Block, std::int64_t Length) {
      declared = Length;
      if (binary) {
        // A file without a declared length is refused, so that after the transfer its completeness
        // can be checked against that length.
        if (Length < 0) {
          stopReason = "The server did not give the length of the update file";
          return false;
        }
        FRequest.Target->WriteBuffer(Block.data(), static_cast<std::int64_t>(Block.size()));
        digests.Update(Block);
      } else {
        text.append(reinterpret_cast<const char *>(Block.data()), Block.size());
      }
      downloaded += static_cast<std::int64_t>(Block.size());
      {
        std::lock_guard lock(FLock);
        // Progress is queued under the lock for WaitFor; a missing length is reported as a total
        // of 0.
        FProgress.emplace_back(std::max<std::int64_t>(Length, 0), downloaded);
      }
      FChanged.notify_one();
      return true;
    };
    HttpGet(request, transfer);

    if (downloaded == 0)
      throw EHttpError(binary ? "The server sent no update file" : "The update page is empty");
    // declared holds the length reported with the last block, so a short body is caught: 900 bytes
    // of a declared 1000 fail here.
    if (binary && downloaded != declared)
      throw EHttpError("The update file arrived incomplete");
    if (binary) {
      digests.Finish();
      FMD5 = digests.MD5();
      FSHA256 = digests.SHA256();
    } else {
      FInfo = SplitLines(text);
    }
    FSuccess = true;
  } catch (const std::exception &e) {
    // A stop asked by OnData surfaces as "Download stopped"; the reason recorded here replaces
    // that text.
    FError = stopReason.empty() ? e.what() : stopReason;
    FSuccess = false;
  }
  {
    // FFinished is set last, under the lock, after the results and the last progress entry are in
    // place.
    std::lock_guard lock(FLock);
    FFinished = true;
  }
  FChanged.notify_one();
}

void TDownloadThread::WaitFor(const TProgress &Progress,
                              const std::function<void()> &ProcessMessages) {
  for (;;) {
    std::deque<std::pair<std::int64_t, std::int64_t>> delivered;
    bool finished = false;
    {
      std::unique_lock lock(FLock);
      // Waits at most one slice, and wakes early when progress or the end arrives.
      FChanged.wait_for(lock, WaitSlice, [this] { return FFinished || !FProgress.empty(); });
      // The queue is taken whole under the lock and reported outside it, so a slow Progress
      // callback does not hold up the transfer thread.
      delivered.swap(FProgress);
      finished = FFinished;
    }
    // Progress from the final round is still delivered before the loop ends.
    for (const auto &[total, downloaded] : delivered)
      if (Progress)
        Progress(total, downloaded);
    if (finished)
      break;
    if (ProcessMessages)
      ProcessMessages();
  }
  // The thread has already flagged the end; join waits for Execute to return.
  FThread.join();
}

// ---- The component

TUpdateCheck::~TUpdateCheck() {
  Abort();
}

void TUpdateCheck::Abort() {
  // FThread is set only while Download waits, so outside a transfer there is nothing to abort.
  if (FThread)
    FThread->Abort();
}

std::thread::id TUpdateCheck::ThreadId() const {
  return FThread ? FThread->Id() : std::thread::id();
}

void TUpdateCheck::Fail(const std::string &Error) {
  FFailed = true;
  FDownloadError = Error;
  if (OnDownloadError)
    OnDownloadError(*this);
}

std::unique_ptr<TDownloadThread> TUpdateCheck::Download(const std::string &Address,
                                                        TStream *Target) {
  auto thread = std::make_unique<TDownloadThread>(TDownloadThread::TRequest{
      Address, ProductInfo.URL(), UserName, Password, HTTPPort, CAFile, Target, Limits});
  // FThread points at the running thread only during the wait: Clear resets it both on return and
  // on exception, so Abort and ThreadId do not reach a freed thread.
  FThread = thread.get();
  struct Clear {
    TDownloadThread *&Thread;
    ~Clear() { Thread = nullptr; }
  } clear{FThread};
  thread->WaitFor(
      [this](std::int64_t Total, std::int64_t Downloaded) {
        if (OnDownload)
          OnDownload(*this, Total, Downloaded);
      },
      OnProcessMessages);
  // The returned thread has already been joined; only its results remain to be read.
  return thread;
}

bool TUpdateCheck::ReadPage(const std::string &Address) {
  const auto thread = Download(Address, nullptr);
  if (!thread->Success()) {
    Fail(thread->Error());
    return false;
  }
  FInfo = thread->Info();
  // Records, from the address actually read, whether the page came over HTTPS; UnverifiableReason
  // depends on it.
  FPageSecure = Lower(Address).starts_with("https://");
  ParsePage(FInfo);
  return true;
}

bool TUpdateCheck::GetInfo() {
  for (std::string *value : {&FProductVersion, &FUpdateURL, &FAuthor, &FEMail, &FProductName,
                             &FRunParameters, &FMD5, &FSHA256})
    value->clear();
  std::vector<std::string> visited;
  std::string address = FRedirectionURL.empty() ? ProductInfo.URL() : FRedirectionURL;
  for (;;) {
    try {
      // Each address, every redirection included, is resolved against the product's address, not
      // against the page that named it.
      address = ResolveUrl(ProductInfo.URL(), address);
    } catch (const std::exception &e) {
      Fail(e.what());
      return false;
    }
    if (std::find(visited.begin(), visited.end(), address) != visited.end()) {
      Fail("The update page redirects in a circle: " + address);
      return false;
    }
    // Checked before the push: sizes 0 to 5 pass, so at most six pages are read, the first and
    // five redirections.
    if (visited.size() > MaxHttpRedirections) {
      Fail("The update page redirects too often");
      return false;
    }
    visited.push_back(address);
    if (!ReadPage(address))
      return false;
    // A page without a Redirection value ends the walk, since ParsePage cleared the previous one.
    if (FRedirectionURL.empty())
      return true;
    address = FRedirectionURL;
  }
}

void TUpdateCheck::ParsePage(const std::vector<std::string> &Lines) {
  // Values are cleared first, so a value missing from this page does not keep one from an earlier
  // page.
  for (std::string *value :
       {&FRedirectionURL, &FProductVersion, &FUpdateURL, &FClientFileName, &FAuthor, &FEMail,
        &FProductName, &FRunParameters, &FMD5, &FSHA256, &FPage})
    value->clear();
  const std::pair<const std::string *, std::string *> targets[] = {
      {&TagInfo.ProductName, &FProductName},
      {&TagInfo.ClientFileName, &FClientFileName},
      {&TagInfo.Version, &FProductVersion},
      {&TagInfo.Author, &FAuthor},
      {&TagInfo.Email, &FEMail},
      {&TagInfo.Download, &FUpdateURL},
      {&TagInfo.Redirection, &FRedirectionURL},
      {&TagInfo.RunParameters, &FRunParameters},
      {&TagInfo.MD5, &FMD5},
      {&TagInfo.SHA256, &FSHA256},
      {&TagInfo.Page, &FPage},
  };
  // Every META tag of a line counts, its words written in any case: the name just after the
  // equals sign and the opening quote that follow META NAME, the content just after the quote
  // that follows CONTENT= within the same tag.
  static const std::string MetaName = "META NAME";
  static const std::string Content = "CONTENT=";
  for (const std::string &line : Lines) {
    const std::string upper = Upper(line);
    for (auto meta = upper.find(MetaName); meta != std::string::npos;) {
      const auto next = upper.find(MetaName, meta + MetaName.size());
      // The name starts two characters after META NAME, past the equals sign and the quote: in
      // <meta name="version" content="2.1"> the name is "version" and the content is "2.1".
      const std::string name = Lower(QuotedFrom(line, meta + MetaName.size() + 2));
      const auto content = upper.find(Content, meta);
      // A CONTENT= found beyond the next META NAME belongs to the next tag, so this tag gets an
      // empty value.
      const std::string value = content == std::string::npos || content > next
                                    ? std::string()
                                    : QuotedFrom(line, content + Content.size() + 1);
      // Names match without regard to case, while the value keeps its case; a later tag with the
      // same name overwrites an earlier one.
      for (const auto &[tag, target] : targets)
        if (name == Lower(*tag)) {
          *target = value;
          break;
        }
      meta = next;
    }
  }
}

std::string TUpdateCheck::UnverifiableReason() const {
  if (!FPageSecure)
    return "the update page did not come over HTTPS";
  if (FSHA256.empty())
    return FMD5.empty() ? "the update page names no SHA256 value"
                        : "the update page names only an MD5 value, which is too weak";
  return {};
}

bool TUpdateCheck::GetUpdateFile() {
  // FDownloadError holds the stage reached until Fail replaces it with the reason.
  FDownloadError = "GetUpdateFile";
  // The page names the file; only its last part is used, in safe characters, so it can point
  // nowhere else and prints as it is.
  const std::string name = SafeFileName(FClientFileName);
  if (name.empty()) {
    Fail("The update page names no file name");
    return false;
  }
  std::error_code error;
  std::filesystem::path folder = TargetFolder;
  // A missing or unusable TargetFolder falls back to the system's temporary folder.
  if (folder.empty() || !std::filesystem::is_directory(folder, error))
    folder = std::filesystem::temp_directory_path(error);
  if (folder.empty()) {
    Fail("No folder for the update file");
    return false;
  }
  std::filesystem::path local = folder / name;
  if (OnGetClientFileName)
    OnGetClientFileName(*this, local);
  FTargetFileName = local;

  // symlink_status looks at a link itself, not at its target, so a link at this name counts as
  // existing but never as a regular file, and is refused.
  const auto status = std::filesystem::symlink_status(local, error);
  if (std::filesystem::exists(status)) {
    bool overwrite = (Options & uoOverwrite) != 0 && std::filesystem::is_regular_file(status);
    if (OnClientFileExists)
      OnClientFileExists(*this, local, overwrite);
    // The status is read again after OnClientFileExists, which may have set overwrite or changed
    // the file; only a regular file is overwritten.
    if (!overwrite ||
        !std::filesystem::is_regular_file(std::filesystem::symlink_status(local, error))) {
      Fail("Overwrite error");
      return false;
    }
  }

  FDownloadError = "Download started";
  if (OnBeforeDownload)
    OnBeforeDownload(*this, local);
  const std::string unverifiable = UnverifiableReason();
  // An unverifiable file is refused before any byte is fetched, unless uoKeepUnverified allows it.
  if (!unverifiable.empty() && !(Options & uoKeepUnverified)) {
    Fail("The update file cannot be verified: " + unverifiable + "; it was not downloaded");
    return false;
  }
  try {
    // A relative address is read against the page's, as a browser reads a link.
    FDownloadAddress = ResolveUrl(ProductInfo.URL(), FUpdateURL);
    // The digest checks run inside the write callback, so a mismatch throws there; every throw is
    // caught below and reported through Fail.
    WriteFileAtomically(local, [&](TStream &Out) {
      const auto thread = Download(FDownloadAddress, &Out);
      if (!thread->Success())
        throw EHttpError(thread->Error());
      if (!FSHA256.empty() && !DigestMatches(FSHA256, thread->SHA256()))
        throw EHttpError("The downloaded file does not match its SHA256 value");
      if (!FMD5.empty() && !DigestMatches(FMD5, thread->MD5()))
        throw EHttpError("The downloaded file does not match its MD5 value");
    });
  } catch (const std::exception &e) {
    Fail(e.what());
    return false;
  }
  // A verified file is one whose SHA-256 value, named by a page read over HTTPS, was matched.
  FVerified = unverifiable.empty();
  FUnverified = unverifiable;
  FLocalFileName = local;
  if (OnAfterDownload)
    OnAfterDownload(*this, local);
  return true;
}

void TUpdateCheck::RunUpdate() {
  // Running needs an explicit yes: without OnConfirmRun, or when it leaves run false, nothing
  // starts.
  bool run = false;
  if (OnConfirmRun)
    OnConfirmRun(*this, FLocalFileName, run);
  if (!run)
    return;
  // A missing ShellOpen counts as a failure to start.
  if (!ShellOpen || !ShellOpen(FLocalFileName, FRunParameters)) {
    if (OnCannotExecute)
      OnCannotExecute(*this);
    return;
  }
  if ((Options & uoTerminate) && TerminateProgram)
    TerminateProgram();
}

bool TUpdateCheck::CheckForAnUpdate() {
  // A nested call while a check is running returns false at once; Inactive clears the flag on
  // every return path.
  if (FActive)
    return false;
  FActive = true;
  struct Inactive {
    bool &Active;
    ~Inactive() { Active = false; }
  } inactive{FActive};
  // State from a previous check is cleared so its results cannot carry over into this one.
  FRedirectionURL.clear();
  FVerified = false;
  FFailed = false;
  FPageSecure = false;
  FUnverified.clear();
  FDownloadAddress.clear();
  FTargetFileName.clear();
  FLocalFileName.clear();

  if (OnBeforeGetInfo)
    OnBeforeGetInfo(*this);
  const bool read = GetInfo();
  // OnAfterGetInfo runs whether or not the page was read.
  if (OnAfterGetInfo)
    OnAfterGetInfo(*this);
  if (!read)
    return false;
  if (FProductName.empty() || FProductVersion.empty()) {
    Fail("empty info");
    return false;
  }
  if (!IsNewerVersion(ProductInfo.Version, FProductVersion, ProductInfo.VersionFormat)) {
    if (OnNoUpdateFound)
      OnNoUpdateFound(*this);
    return false;
  }
  bool canUpdate = true;
  if (OnUpdateAvailable)
    OnUpdateAvailable(*this, ProductInfo.Version, FProductVersion, canUpdate);
  if (!canUpdate || !GetUpdateFile())
    return false;
  // Only a verified file is run automatically, even with uoRunUpdate set.
  if ((Options & uoRunUpdate) && FVerified)
    RunUpdate();
  return true;
}

} // namespace glyx
