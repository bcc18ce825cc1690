// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "update/CurlLibrary.h"

#include "platform/rtl/SharedLibrary.h"
#include "update/HttpClient.h"

#include <csignal>

namespace glyx {

namespace {

// libcurl has kept soname 4 through its versions 7 and 8.
static_assert(LIBCURL_VERSION_MAJOR == 7 || LIBCURL_VERSION_MAJOR == 8);
constexpr const char *CurlSoName = "libcurl.so.4";

TCurlFunctions Load() {
  static const TSharedLibrary library(CurlSoName);
  TCurlFunctions curl{};
  library.Load(curl.GlobalInit, "curl_global_init");
  library.Load(curl.EasyInit, "curl_easy_init");
  library.Load(curl.EasySetOpt, "curl_easy_setopt");
  library.Load(curl.EasyGetInfo, "curl_easy_getinfo");
  library.Load(curl.EasyPerform, "curl_easy_perform");
  library.Load(curl.EasyStrError, "curl_easy_strerror");
  library.Load(curl.EasyCleanup, "curl_easy_cleanup");
  library.Load(curl.SlistAppend, "curl_slist_append");
  library.Load(curl.SlistFreeAll, "curl_slist_free_all");
  library.Load(curl.Url, "curl_url");
  library.Load(curl.UrlDup, "curl_url_dup");
  library.Load(curl.UrlGet, "curl_url_get");
  library.Load(curl.UrlSet, "curl_url_set");
  library.Load(curl.UrlCleanup, "curl_url_cleanup");
  library.Load(curl.Free, "curl_free");
  curl.GlobalInit(CURL_GLOBAL_DEFAULT);
  // A peer that closes a TLS connection early must end the transfer, not the program.
  std::signal(SIGPIPE, SIG_IGN);
  return curl;
}

} // namespace

const TCurlFunctions &Curl() {
  try {
    static const TCurlFunctions functions = Load();
    return functions;
  } catch (const ESharedLibraryError &e) {
    throw EHttpError(e.what());
  }
}

} // namespace glyx
