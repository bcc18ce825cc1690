// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The HTTP client of the update check: one GET over HTTP or HTTPS on libcurl. TLS is always
// verified (certificate chain and host name); credentials travel only over HTTPS; HTTP
// redirections are followed at most five deep, only to http and https addresses.
#include "platform/rtl/Exceptions.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace glyx {

// A transfer failed: the message is the client's own text ("SSL certificate problem: ...").
class EHttpError : public Exception {
public:
  using Exception::Exception;
};

// What a transfer may take: a page or file that trickles, stalls or never ends is stopped.
struct THttpLimits {
  std::chrono::seconds Deadline{300};     // the whole transfer, connection included
  std::int64_t StallBytesPerSecond = 512; // slower than this ...
  std::chrono::seconds StallWindow{30};   // ... for this long stops the transfer
  std::int64_t MaxBytes = -1;             // the body's size; -1: no bound
};

struct THttpRequest {
  std::string URL; // absolute http:// or https:// address
  std::string UserName, Password;
  // The port used when the address names none; 0 keeps the scheme's default.
  std::uint16_t Port = 0;
  // Certificates to trust instead of the system's store (empty: the system's store).
  std::filesystem::path CAFile;
  std::string UserAgent = "TUpdateCheck";
  THttpLimits Limits;
};

struct THttpTransfer {
  // Receives each block of the body as it arrives, with the declared length of the body (-1
  // when the server gave none). Returns false to stop the transfer.
  std::function<bool(std::span<const std::uint8_t> Block, std::int64_t DeclaredLength)> OnData;
  // Asked while the transfer waits or runs; true stops it with "Download aborted".
  std::function<bool()> Aborting;
};

inline constexpr int MaxHttpRedirections = 5;

// Runs the request to its end. Throws EHttpError on any failure: a refused address, a TLS or
// connection error, an HTTP status of 400 or more, a limit passed, an abort, or a stop asked by
// OnData.
void HttpGet(const THttpRequest &Request, const THttpTransfer &Transfer);

// The request's address with its port applied and its credentials checked: an address that is
// not http or https, or that carries credentials (its own or Request's) over plain HTTP, is
// refused with EHttpError. Exposed for the tests and the callers' messages.
std::string EffectiveUrl(const THttpRequest &Request);

// Address without the user name and password it may carry, for messages; an address that
// cannot be read comes back as it is.
std::string WithoutCredentials(const std::string &Address);

// Reference read against Base: an address with its own http:// or https:// scheme stands as
// it is, anything else is a reference relative to Base ("setup.exe", "/files/setup.exe").
// Throws EHttpError when the two do not make an address.
std::string ResolveUrl(const std::string &Base, const std::string &Reference);

} // namespace glyx
