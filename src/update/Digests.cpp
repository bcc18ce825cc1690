// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "update/Digests.h"

#include "platform/rtl/SharedLibrary.h"

#include <openssl/evp.h>

namespace glyx {

namespace {

// OpenSSL's digests, loaded on the first use for the same reason as libcurl: only the update
// check needs them, and libcrypto is large to load at every start.
static_assert(OPENSSL_VERSION_MAJOR == 3, "libcrypto.so.3 is the library these headers describe");
constexpr const char *CryptoSoName = "libcrypto.so.3";

struct TCryptoFunctions {
  decltype(&EVP_MD_CTX_new) NewContext;
  decltype(&EVP_MD_CTX_free) FreeContext;
  decltype(&EVP_DigestInit_ex) DigestInit;
  decltype(&EVP_DigestUpdate) DigestUpdate;
  decltype(&EVP_DigestFinal_ex) DigestFinal;
  decltype(&EVP_md5) MD5;
  decltype(&EVP_sha256) SHA256;
};

// Loads libcrypto and looks up its digest functions on the first call; the library object is
// static, so the function pointers stay usable for the rest of the program.
const TCryptoFunctions &Crypto() {
  static const TCryptoFunctions functions = [] {
    static const TSharedLibrary library(CryptoSoName);
    TCryptoFunctions crypto{};
    library.Load(crypto.NewContext, "EVP_MD_CTX_new");
    library.Load(crypto.FreeContext, "EVP_MD_CTX_free");
    library.Load(crypto.DigestInit, "EVP_DigestInit_ex");
    library.Load(crypto.DigestUpdate, "EVP_DigestUpdate");
    library.Load(crypto.DigestFinal, "EVP_DigestFinal_ex");
    library.Load(crypto.MD5, "EVP_md5");
    library.Load(crypto.SHA256, "EVP_sha256");
    return crypto;
  }();
  return functions;
}

struct ContextDeleter {
  void operator()(EVP_MD_CTX *Context) const { Crypto().FreeContext(Context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

// A digest context set up for Kind; a context that cannot be created or initialised is reported as
// std::bad_alloc.
Context NewContext(const EVP_MD *Kind) {
  Context context(Crypto().NewContext());
  if (!context || Crypto().DigestInit(context.get(), Kind, nullptr) != 1)
    throw std::bad_alloc();
  return context;
}

// Each digest byte becomes two lower-case hex digits, high half first: 0xA7 gives "a7", so MD5's
// 16 bytes give 32 characters and SHA-256's 32 bytes give 64.
std::string FinalHex(EVP_MD_CTX *Context) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  Crypto().DigestFinal(Context, digest, &length);
  static constexpr char Hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += Hex[digest[i] >> 4];
    out += Hex[digest[i] & 15];
  }
  return out;
}

} // namespace

struct TDigests::Contexts {
  // Both contexts are started by the member initialisers, so constructing a TDigests loads
  // libcrypto.
  Context MD5 = NewContext(Crypto().MD5());
  Context SHA256 = NewContext(Crypto().SHA256());
};

TDigests::TDigests() : FContexts(std::make_unique<Contexts>()) {}
TDigests::~TDigests() = default;

// The same block feeds both digests, so the stream is read only once.
void TDigests::Update(std::span<const std::uint8_t> Block) {
  Crypto().DigestUpdate(FContexts->MD5.get(), Block.data(), Block.size());
  Crypto().DigestUpdate(FContexts->SHA256.get(), Block.data(), Block.size());
}

// MD5 and SHA256 stay empty until this runs.
void TDigests::Finish() {
  FMD5 = FinalHex(FContexts->MD5.get());
  FSHA256 = FinalHex(FContexts->SHA256.get());
}

} // namespace glyx
