/*
 * Reads an http or https address through libcurl's easy interface and passes the body to the
 * caller block by block. EffectiveUrl checks and completes the address: it requires the scheme,
 * sends credentials only with https, and adds the request's port. HttpGet then sets up one handle
 * with certificate checks, a redirection limit and timeouts. Two callbacks share one
 * TransferState: WriteBlock hands data to OnData, and CheckAbort polls Aborting. Each records why
 * it ended the transfer, so HttpGet can tell an abort or a stop from a network error. Shown
 * removes the user and password before an address appears in a message.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <csignal>
#include <memory>
#include <mutex>

namespace glyx {

namespace {

// std::call_once runs the global set-up exactly once, even when several threads start transfers.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // A peer that closes a TLS connection early must end the transfer, not the program.
    std::signal(SIGPIPE, SIG_IGN);
  });
}

struct CurlUrlDeleter {
  void operator()(CURLU *Url) const { curl_url_cleanup(Url); }
};
struct CurlDeleter {
  void operator()(CURL *Handle) const { curl_easy_cleanup(Handle); }
};
struct SlistDeleter {
  void operator()(curl_slist *List) const { curl_slist_free_all(List); }
};

// One part of a parsed address; empty when the address has none.
std::string UrlPart(CURLU *Url, CURLUPart Part) {
  char *text = nullptr;
  if (curl_url_get(Url, Part, &text, 0) != CURLUE_OK || !text)
    return {};
  std::string out(text);
  curl_free(text);
  return out;
}

// The address without its credentials, for error messages.
std::string Shown(CURLU *Url) {
  // This works on a duplicate, so the caller's parsed address keeps its credentials.
  std::unique_ptr<CURLU, CurlUrlDeleter> copy(curl_url_dup(Url));
  curl_url_set(copy.get(), CURLUPART_USER, nullptr, 0);
  curl_url_set(copy.get(), CURLUPART_PASSWORD, nullptr, 0);
  return UrlPart(copy.get(), CURLUPART_URL);
}

// Aborted and Stopped tell HttpGet afterwards which callback ended the transfer, because
// curl_easy_perform only reports a callback or write failure.
struct TransferState {
  const THttpTransfer &Transfer;
  CURL *Handle;
  bool Aborted = false;
  bool Stopped = false;
};

// Any return other than Count makes libcurl fail the transfer. The size argument is ignored
// because libcurl always passes 1.
std::size_t WriteBlock(char *Data, std::size_t, std::size_t Count, void *User) {
  auto &state = *static_cast<TransferState *>(User);
  if (state.Transfer.Aborting && state.Transfer.Aborting()) {
    state.Aborted = true;
    return 0;
  }
  curl_off_t length = -1;
  // The length stays -1 when the server announced none, and OnData receives it like that.
  curl_easy_getinfo(state.Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  const std::span block(reinterpret_cast<const std::uint8_t *>(Data), Count);
  if (state.Transfer.OnData && !state.Transfer.OnData(block, length)) {
    state.Stopped = true;
    return 0;
  }
  return Count;
}

// This also runs while no data arrives, so an abort is not left waiting for the next block. It
// fires only because NOPROGRESS is set to 0 below.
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
  std::unique_ptr<CURLU, CurlUrlDeleter> url(curl_url());
  if (curl_url_set(url.get(), CURLUPART_URL, Request.URL.c_str(), 0) != CURLUE_OK)
    throw EHttpError("Invalid address");
  const std::string scheme = UrlPart(url.get(), CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https")
    throw EHttpError("Only http and https addresses can be read: " + Shown(url.get()));
  const bool credentials = !Request.UserName.empty() || !Request.Password.empty() ||
                           !UrlPart(url.get(), CURLUPART_USER).empty() ||
                           !UrlPart(url.get(), CURLUPART_PASSWORD).empty();
  if (credentials && scheme != "https")
    throw EHttpError("Credentials are sent only over HTTPS: " + Shown(url.get()));
  if (Request.Port != 0 && UrlPart(url.get(), CURLUPART_PORT).empty())
    curl_url_set(url.get(), CURLUPART_PORT, std::to_string(Request.Port).c_str(), 0);
  return UrlPart(url.get(), CURLUPART_URL);
}

std::string ResolveUrl(const std::string &Base, const std::string &Reference) {
  std::string lower = Reference;
  for (char &c : lower)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.starts_with("http://") || lower.starts_with("https://"))
    return Reference;
  std::unique_ptr<CURLU, CurlUrlDeleter> url(curl_url());
  if (curl_url_set(url.get(), CURLUPART_URL, Base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_URL, Reference.c_str(), 0) != CURLUE_OK)
    throw EHttpError("Invalid address: " + Reference);
  return UrlPart(url.get(), CURLUPART_URL);
}

std::string WithoutCredentials(const std::string &Address) {
  std::unique_ptr<CURLU, CurlUrlDeleter> url(curl_url());
  // CURLU_GUESS_SCHEME also accepts an address without a scheme. Text that does not parse is
  // returned as it came.
  if (curl_url_set(url.get(), CURLUPART_URL, Address.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK)
    return Address;
  return Shown(url.get());
}

void HttpGet(const THttpRequest &Request, const THttpTransfer &Transfer) {
  const std::string address = EffectiveUrl(Request);
  const bool secure = address.starts_with("https:");
  InitCurlOnce();
  std::unique_ptr<CURL, CurlDeleter> handle(curl_easy_init());
  if (!handle)
    throw EHttpError("The HTTP client could not be started");
  CURL *curl = handle.get();
  TransferState state{Transfer, curl};
  char error[CURL_ERROR_SIZE] = {};
  std::unique_ptr<curl_slist, SlistDeleter> headers(curl_slist_append(nullptr, "Pragma: no-cache"));
  // curl_slist_append returns the head of the list, so ownership moves out and back.
  headers.reset(curl_slist_append(headers.release(), "Cache-Control: no-cache"));

  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Credentials never follow a redirection to plain HTTP.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  // A longer chain of redirections ends the transfer with an error.
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(MaxHttpRedirections));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  // A value of 2 requires the certificate to match the host name.
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!Request.CAFile.empty())
    curl_easy_setopt(curl, CURLOPT_CAINFO, Request.CAFile.c_str());
  if (!Request.UserName.empty() || !Request.Password.empty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, Request.UserName.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, Request.Password.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_USERAGENT, Request.UserAgent.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  // An HTTP status of 400 or above becomes a transfer error instead of a body for OnData.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  // libcurl then raises no signals itself, which is needed when transfers run off the main thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
  // A stalled server ends the transfer after a minute without a byte.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBlock);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbort);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

  const CURLcode result = curl_easy_perform(curl);
  // Abort and stop are checked before the result, because the failure they cause would otherwise
  // surface as a generic curl error.
  if (state.Aborted)
    throw EHttpError("Download aborted");
  if (state.Stopped)
    throw EHttpError("Download stopped");
  if (result != CURLE_OK)
    throw EHttpError(error[0] ? error : curl_easy_strerror(result));
}

} // namespace glyx
