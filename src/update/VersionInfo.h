// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The version information of a file's version resource, as the about dialog shows it. The
// program's own is read once from its packed resources (ProgramVersionInfo).
#include "platform/win/Module.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace glyx {

inline constexpr std::uint32_t VS_FF_DEBUG = 1;
inline constexpr std::uint32_t VS_FF_PRERELEASE = 2;
inline constexpr std::uint32_t VS_FF_PRIVATEBUILD = 8;

struct TVersionInfo {
  std::filesystem::path FileName;
  std::u16string FileVersion, ProductVersion, FileVersionText, ProductVersionText, ProductName,
      CompanyName, Description, Comments, Copyright, Trademarks, InternalName, OriginalFilename;
  unsigned Major = 0, Minor = 0, Release = 0, Build = 0;
  unsigned ProductMajor = 0, ProductMinor = 0, ProductRelease = 0, ProductBuild = 0;
  std::u16string SpecialBuild;
  bool PreReleaseBuild = false, DebugBuild = false, PrivateBuild = false;
  std::u16string BuildTimestamp;
  // The maker's homepage and e-mail address and the program's licence, which this program keeps
  // in its version resource.
  std::u16string Homepage, EMail, License;
};

// Fills Info from the bytes of a version resource; false (Info cleared but for FileName) when
// the bytes are not one.
bool ReadVersionInfo(std::span<const std::uint8_t> Resource, const std::filesystem::path &FileName,
                     TVersionInfo &Info);

// The version information of a module's version resource (the first one its directory holds);
// false (Info cleared but for FileName) when it has none that reads.
bool ModuleVersionInfo(HMODULE Module, const std::filesystem::path &FileName, TVersionInfo &Info);

// The version numbers "A.B.C.D" of the fixed part, of the file and of the product.
std::string FileVersionNumber(const TVersionInfo &Info);
std::string ProductVersionNumber(const TVersionInfo &Info);

// The program's own version information, read on first use.
const TVersionInfo &ProgramVersionInfo();

} // namespace glyx
