// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The three-level tree (type, name, language) from which the resource section is laid out. It
// lives only while one image is saved; the leaves point at the resources' data, never own it.
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace glyx {

class TResourceNode {
public:
  struct TEntry {
    std::u16string Id;
    bool IsNumeric = false;
    bool IsLeaf = false;
    std::unique_ptr<TResourceNode> Child; // non-leaf
    const TMemoryStream *Data = nullptr;  // leaf
    std::int32_t CodePage = 0;            // leaf
  };

  TResourceNode() = default;
  // A node with one entry and the chain below it.
  static std::unique_ptr<TResourceNode> Create(const std::u16string &Type,
                                               const std::u16string &Name, std::uint32_t Language,
                                               const TMemoryStream &Data, std::int32_t CodePage);
  static std::unique_ptr<TResourceNode> CreateNameNode(const std::u16string &Name,
                                                       std::uint32_t Language,
                                                       const TMemoryStream &Data,
                                                       std::int32_t CodePage);
  static std::unique_ptr<TResourceNode>
  CreateLangNode(std::uint32_t Language, const TMemoryStream &Data, std::int32_t CodePage);

  // Adds a resource below the existing entries; entries keep the order they were added in. Of
  // two resources with the same type, name and language, the later one's data is kept.
  void Add(const std::u16string &Type, const std::u16string &Name, std::uint32_t Language,
           const TMemoryStream &Data, std::int32_t CodePage);
  void AddName(const std::u16string &Name, std::uint32_t Language, const TMemoryStream &Data,
               std::int32_t CodePage);
  void AddLang(std::uint32_t Language, const TMemoryStream &Data, std::int32_t CodePage);

  // Whether entry Idx's identifier is written as a number: only ASCII digits whose value's decimal
  // text is the identifier itself and fits the 16-bit identifier field ("14" yes; "014",
  // "70000" and "MAINICON" are names). An empty identifier raises EConvertError.
  bool IsID(int Idx) const;

  int Count() const { return static_cast<int>(Nodes.size()); }
  std::vector<TEntry> Nodes;

private:
  // Nodes with few entries (most languages, most types) are searched; larger ones are indexed.
  static constexpr std::size_t kLinearSearchLimit = 16;
  TEntry &NewEntry(const std::u16string &Id);
  TEntry &AppendEntry(const std::u16string &Id);
  TEntry *FindEntry(const std::u16string &Id);

  std::unordered_map<std::u16string, std::size_t> FIndex; // position in Nodes by identifier
};

// The identifier rule of IsID for one string.
bool IsNumericIdentifier(const std::u16string &Id);

} // namespace glyx
