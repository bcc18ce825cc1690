// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Hive files in the text format of registry exports:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Orvanta\Glyphary\5.x\Settings]
//   "Path"="c:\\"
//   "ThemeColor"=dword:009a572b
//   @=hex(b):00,00,00,00,01,00,00,00
//
// Keys in brackets with their full path from the hive's root, then one line per value: "name"
// (or @ for the default value) and the data: a quoted text (REG_SZ; \\ and \" escaped),
// dword:8 hex digits, hex: bytes (REG_BINARY) or hex(type): bytes for any other type. Long byte
// lists continue on the next line after a trailing backslash. Files are written as UTF-8; UTF-8
// (with or without a byte-order mark) and UTF-16LE with a byte-order mark are read.
#include "platform/registry/KeyTree.h"
#include "platform/rtl/Exceptions.h"

#include <span>
#include <string>

namespace glyx {

// The file cannot be read as a hive; the message names the line.
class ERegFileDamaged : public Exception {
public:
  using Exception::Exception;
};

// The deepest key a hive file may hold below its root. Settings need a handful of levels; the
// bound keeps the work on a hostile file small (every key line repeats its whole path, and the
// tree is written and freed level by level), so a deeper file counts as damaged.
constexpr std::size_t MaxKeyDepth = 512;

// Reads a hive whose keys all lie below RootName ("HKEY_CURRENT_USER"). An empty file is an
// empty hive. Raises ERegFileDamaged for anything else that is not a well-formed hive.
RegKey ParseRegFile(std::span<const std::uint8_t> Bytes, std::u16string_view RootName);

// The file text of a hive; ParseRegFile of it gives the same tree back.
std::string FormatRegFile(const RegKey &Root, std::u16string_view RootName);

} // namespace glyx
