// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The MD5 and SHA-256 digests of a byte stream, computed as the bytes arrive.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace glyx {

class TDigests {
public:
  TDigests();
  ~TDigests();
  TDigests(const TDigests &) = delete;
  TDigests &operator=(const TDigests &) = delete;

  void Update(std::span<const std::uint8_t> Block);
  // Lower-case hexadecimal text of everything given so far; ends the computation.
  void Finish();
  const std::string &MD5() const { return FMD5; }
  const std::string &SHA256() const { return FSHA256; }

private:
  struct Contexts;
  std::unique_ptr<Contexts> FContexts;
  std::string FMD5, FSHA256;
};

} // namespace glyx
