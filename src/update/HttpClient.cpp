// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "update/HttpClient.h"

#include "update/CurlLibrary.h"

#include <cctype>
#include <memory>

namespace glyx {

namespace {

// These deleters free libcurl objects through the loaded functions, because libcurl is reached
// only at run time through Curl().
struct CurlUrlDeleter {
  void operator()(CURLU *Url) const { Curl().UrlCleanup(Url); }
};
struct CurlDeleter {
  void operator()(CURL *Handle) const { Curl().EasyCleanup(Handle); }
};
struct SlistDeleter {
  void operator()(curl_slist *List) const { Curl().SlistFreeAll(List); }
};

// One part of a parsed address; empty when the address has none.
std::string UrlPart(CURLU *Url, CURLUPart Part) {
  // A failed look-up and an absent part both come back empty; libcurl's copy of the text is freed
  // once it has been copied.
  char *text = nullptr;
  if (Curl().UrlGet(Url, Part, &text, 0) != CURLUE_OK || !text)
    return {};
  std::string out(text);
  Curl().Free(text);
  return out;
}

// The address without its credentials, for error messages.
std::string Shown(CURLU *Url) {
  // Works on a duplicate, so the caller's parsed address keeps its user name and password.
  std::unique_ptr<CURLU, CurlUrlDeleter> copy(Curl().UrlDup(Url));
  Curl().UrlSet(copy.get(), CURLUPART_USER, nullptr, 0);
  Curl().UrlSet(copy.get(), CURLUPART_PASSWORD, nullptr, 0);
  return UrlPart(copy.get(), CURLUPART_URL);
}

// Shared by the write and progress callbacks through their user pointer. The three flags record
// why the transfer was cut, so HttpGet can report that reason instead of libcurl's generic write
// or callback error.
struct TransferState {
  const THttpTransfer &Transfer;
  CURL *Handle;
  std::int64_t MaxBytes;
  std::int64_t Received = 0;
  bool Aborted = false;
  bool Stopped = false;
  bool TooLarge = false;
};

// libcurl always passes 1 as the item size, so Count is the byte count. Returning 0 instead of
// Count makes libcurl end the transfer.
std::size_t WriteBlock(char *Data, std::size_t, std::size_t Count, void *User) {
  auto &state = *static_cast<TransferState *>(User);
  if (state.Transfer.Aborting && state.Transfer.Aborting()) {
    state.Aborted = true;
    return 0;
  }
  curl_off_t length = -1;
  Curl().EasyGetInfo(state.Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  state.Received += static_cast<std::int64_t>(Count);
  // Either the running total or the declared length passing MaxBytes stops the transfer: with a
  // limit of 1048576 and a declared length of 2000000, the first block is refused before OnData
  // sees a byte.
  if (state.MaxBytes >= 0 && (state.Received > state.MaxBytes || length > state.MaxBytes)) {
    state.TooLarge = true;
    return 0;
  }
  const std::span block(reinterpret_cast<const std::uint8_t *>(Data), Count);
  if (state.Transfer.OnData && !state.Transfer.OnData(block, length)) {
    state.Stopped = true;
    return 0;
  }
  return Count;
}

// The progress callback runs even while no data arrives, so an abort is noticed while connecting
// or waiting; a non-zero result ends the transfer.
int CheckAbort(void *User, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto &state = *static_cast<TransferState *>(User);
  if (state.Transfer.Aborting && state.Transfer.Aborting()) {
    state.Aborted = true;
    return 1;
  }
  return 0;
}

} // namespace

std::string EffectiveUrl(const THttpRequest &Request) {
  std::unique_ptr<CURLU, CurlUrlDeleter> url(Curl().Url());
  if (Curl().UrlSet(url.get(), CURLUPART_URL, Request.URL.c_str(), 0) != CURLUE_OK)
    throw EHttpError("Invalid address");
  const std::string scheme = UrlPart(url.get(), CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https")
    throw EHttpError("Only http and https addresses can be read: " + Shown(url.get()));
  // Credentials count whether the request supplies them or the address carries them itself.
  const bool credentials = !Request.UserName.empty() || !Request.Password.empty() ||
                           !UrlPart(url.get(), CURLUPART_USER).empty() ||
                           !UrlPart(url.get(), CURLUPART_PASSWORD).empty();
  if (credentials && scheme != "https")
    throw EHttpError("Credentials are sent only over HTTPS: " + Shown(url.get()));
  // The port is applied only when the address names none: for Port 8080, an address with no port
  // gets :8080 after its host.
  if (Request.Port != 0 && UrlPart(url.get(), CURLUPART_PORT).empty())
    Curl().UrlSet(url.get(), CURLUPART_PORT, std::to_string(Request.Port).c_str(), 0);
  return UrlPart(url.get(), CURLUPART_URL);
}

std::string ResolveUrl(const std::string &Base, const std::string &Reference) {
  std::string lower = Reference;
  for (char &c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // An absolute reference is returned untouched, whatever the case of its scheme.
  if (lower.starts_with("http://") || lower.starts_with("https://"))
    return Reference;
  std::unique_ptr<CURLU, CurlUrlDeleter> url(Curl().Url());
  // Setting Reference on top of Base makes libcurl resolve it against Base: with a base path
  // /app/page.html, "setup.exe" gives /app/setup.exe, and "/files/setup.exe" keeps its own path.
  if (Curl().UrlSet(url.get(), CURLUPART_URL, Base.c_str(), 0) != CURLUE_OK ||
      Curl().UrlSet(url.get(), CURLUPART_URL, Reference.c_str(), 0) != CURLUE_OK)
    throw EHttpError("Invalid address: " + Reference);
  return UrlPart(url.get(), CURLUPART_URL);
}

std::string WithoutCredentials(const std::string &Address) {
  std::unique_ptr<CURLU, CurlUrlDeleter> url(Curl().Url());
  // Guessing the scheme lets an address written without one still be parsed.
  if (Curl().UrlSet(url.get(), CURLUPART_URL, Address.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK)
    return Address;
  return Shown(url.get());
}

void HttpGet(const THttpRequest &Request, const THttpTransfer &Transfer) {
  const std::string address = EffectiveUrl(Request);
  const bool secure = address.starts_with("https:");
  const TCurlFunctions &curl = Curl();
  std::unique_ptr<CURL, CurlDeleter> handle(curl.EasyInit());
  if (!handle)
    throw EHttpError("The HTTP client could not be started");
  CURL *easy = handle.get();
  const THttpLimits &limits = Request.Limits;
  TransferState state{Transfer, easy, limits.MaxBytes};
  char error[CURL_ERROR_SIZE] = {};
  std::unique_ptr<curl_slist, SlistDeleter> headers(curl.SlistAppend(nullptr, "Pragma: no-cache"));
  // The list head passes out through release and back in, so the deleter frees the whole list
  // once.
  headers.reset(curl.SlistAppend(headers.release(), "Cache-Control: no-cache"));

  curl.EasySetOpt(easy, CURLOPT_URL, address.c_str());
  curl.EasySetOpt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Credentials never follow a redirection to plain HTTP.
  curl.EasySetOpt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl.EasySetOpt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl.EasySetOpt(easy, CURLOPT_MAXREDIRS, static_cast<long>(MaxHttpRedirections));
  curl.EasySetOpt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.EasySetOpt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!Request.CAFile.empty())
    curl.EasySetOpt(easy, CURLOPT_CAINFO, Request.CAFile.c_str());
  if (!Request.UserName.empty() || !Request.Password.empty()) {
    curl.EasySetOpt(easy, CURLOPT_USERNAME, Request.UserName.c_str());
    curl.EasySetOpt(easy, CURLOPT_PASSWORD, Request.Password.c_str());
  }
  curl.EasySetOpt(easy, CURLOPT_USERAGENT, Request.UserAgent.c_str());
  curl.EasySetOpt(easy, CURLOPT_HTTPHEADER, headers.get());
  curl.EasySetOpt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  // Makes an HTTP status of 400 or more end the transfer with an error.
  curl.EasySetOpt(easy, CURLOPT_FAILONERROR, 1L);
  // Keeps libcurl from using signals for its timeouts, which matters in a program with other
  // threads.
  curl.EasySetOpt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.EasySetOpt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
  // A stalled server ends the transfer after a minute without a byte.
  curl.EasySetOpt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.Deadline.count() * 1000));
  // The transfer ends when it runs slower than StallBytesPerSecond for StallWindow seconds; with
  // the defaults, that is under 512 bytes a second for 30 seconds.
  curl.EasySetOpt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(limits.StallBytesPerSecond));
  curl.EasySetOpt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.StallWindow.count()));
  // error lives in this frame, which outlasts EasyPerform, the call that writes into it.
  curl.EasySetOpt(easy, CURLOPT_ERRORBUFFER, error);
  curl.EasySetOpt(easy, CURLOPT_WRITEFUNCTION, WriteBlock);
  curl.EasySetOpt(easy, CURLOPT_WRITEDATA, &state);
  curl.EasySetOpt(easy, CURLOPT_XFERINFOFUNCTION, CheckAbort);
  curl.EasySetOpt(easy, CURLOPT_XFERINFODATA, &state);
  // Without this, libcurl never calls CheckAbort.
  curl.EasySetOpt(easy, CURLOPT_NOPROGRESS, 0L);

  const CURLcode result = curl.EasyPerform(easy);
  // The flags are checked before result because a cut transfer also returns an error code from
  // libcurl; the client's own reason is the more useful message.
  if (state.Aborted)
    throw EHttpError("Download aborted");
  if (state.Stopped)
    throw EHttpError("Download stopped");
  if (state.TooLarge)
    throw EHttpError("Larger than the limit of " + std::to_string(limits.MaxBytes) + " bytes");
  if (result != CURLE_OK)
    throw EHttpError(error[0] ? error : curl.EasyStrError(result));
}

} // namespace glyx
