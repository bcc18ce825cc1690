/*
 * Computes MD5 and SHA-256 of one byte stream in a single pass using OpenSSL's EVP interface.
 * TDigests creates both contexts together when it is constructed and keeps them behind FContexts.
 * Update feeds each block to both digests, and Finish turns both into lowercase hex strings in
 * FMD5 and FSHA256. The order is any number of Update calls, then Finish once.
 */
#include "platform/net/Digests.h"

#include <openssl/evp.h>

namespace glyx {

namespace {

using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

Context NewContext(const EVP_MD *Kind) {
  Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // A failed allocation and a failed digest set-up are both reported as std::bad_alloc.
  if (!context || EVP_DigestInit_ex(context.get(), Kind, nullptr) != 1)
    throw std::bad_alloc();
  return context;
}

std::string FinalHex(EVP_MD_CTX *Context) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(Context, digest, &length);
  static constexpr char Hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // The high nibble comes first, so byte 0x3c gives "3c"; 16 MD5 bytes give 32 characters and 32
    // SHA-256 bytes give 64.
    out += Hex[digest[i] >> 4];
    out += Hex[digest[i] & 15];
  }
  return out;
}

} // namespace

struct TDigests::Contexts {
  Context MD5 = NewContext(EVP_md5());
  Context SHA256 = NewContext(EVP_sha256());
};

TDigests::TDigests() : FContexts(std::make_unique<Contexts>()) {}
TDigests::~TDigests() = default;

void TDigests::Update(std::span<const std::uint8_t> Block) {
  EVP_DigestUpdate(FContexts->MD5.get(), Block.data(), Block.size());
  EVP_DigestUpdate(FContexts->SHA256.get(), Block.data(), Block.size());
}

void TDigests::Finish() {
  FMD5 = FinalHex(FContexts->MD5.get());
  FSHA256 = FinalHex(FContexts->SHA256.get());
}

} // namespace glyx
