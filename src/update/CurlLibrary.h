// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// libcurl's functions, loaded on the first use. libcurl and the TLS and protocol libraries it
// brings cost several milliseconds at every start of a program that links them, and only the
// update check transfers anything.
#include <curl/curl.h>

namespace glyx {

struct TCurlFunctions {
  decltype(&curl_global_init) GlobalInit;
  decltype(&curl_easy_init) EasyInit;
  decltype(&curl_easy_setopt) EasySetOpt;
  decltype(&curl_easy_getinfo) EasyGetInfo;
  decltype(&curl_easy_perform) EasyPerform;
  decltype(&curl_easy_strerror) EasyStrError;
  decltype(&curl_easy_cleanup) EasyCleanup;
  decltype(&curl_slist_append) SlistAppend;
  decltype(&curl_slist_free_all) SlistFreeAll;
  decltype(&curl_url) Url;
  decltype(&curl_url_dup) UrlDup;
  decltype(&curl_url_get) UrlGet;
  decltype(&curl_url_set) UrlSet;
  decltype(&curl_url_cleanup) UrlCleanup;
  decltype(&curl_free) Free;
};

// The functions of the installed libcurl, initialised once. Throws EHttpError when libcurl
// cannot be loaded.
const TCurlFunctions &Curl();

} // namespace glyx
