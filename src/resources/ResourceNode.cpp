// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/ResourceNode.h"

#include "platform/rtl/Exceptions.h"
#include "resources/ResourceDetails.h"

#include <algorithm>
#include <string>

namespace glyx {

namespace {

// The decimal text of a language number as an identifier, one UTF-16 unit per ASCII digit: 1033
// becomes u"1033".
std::u16string LanguageId(std::uint32_t Language) {
  const std::string digits = std::to_string(Language);
  return std::u16string(digits.begin(), digits.end());
}

} // namespace

// A numeric identifier must read back unchanged: "014" gives 14, whose text "14" differs, so it is
// a name; a value outside 0..0xFFFF, such as 70000, is a name too. The empty string is refused
// before any conversion.
bool IsNumericIdentifier(const std::u16string &Id) {
  if (Id.empty())
    throw EConvertError("'' is not a valid integer value");
  const int value = ResourceNameToInt(Id);
  if (value < 0 || value > 0xFFFF)
    return false;
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end()) == Id;
}

bool TResourceNode::IsID(int Idx) const {
  return IsNumericIdentifier(Nodes.at(static_cast<std::size_t>(Idx)).Id);
}

// While FIndex is empty the entries are scanned in order; once AppendEntry has built the index, it
// answers every look-up. The returned pointer is good only until the next append, which may move
// Nodes.
TResourceNode::TEntry *TResourceNode::FindEntry(const std::u16string &Id) {
  if (FIndex.empty()) {
    const auto found =
        std::find_if(Nodes.begin(), Nodes.end(), [&](const TEntry &e) { return e.Id == Id; });
    return found == Nodes.end() ? nullptr : &*found;
  }
  const auto found = FIndex.find(Id);
  return found == FIndex.end() ? nullptr : &Nodes[found->second];
}

TResourceNode::TEntry &TResourceNode::AppendEntry(const std::u16string &Id) {
  TEntry &entry = Nodes.emplace_back();
  entry.Id = Id;
  // The index is built once, when the size passes 16 on the 17th entry, and then covers every
  // entry; from then on each append adds its own position.
  if (!FIndex.empty())
    FIndex.emplace(Id, Nodes.size() - 1);
  else if (Nodes.size() > kLinearSearchLimit)
    for (std::size_t i = 0; i < Nodes.size(); ++i)
      FIndex.emplace(Nodes[i].Id, i);
  return entry;
}

TResourceNode::TEntry &TResourceNode::NewEntry(const std::u16string &Id) {
  // The check runs before the append so that an empty identifier throws EConvertError with the
  // node left unchanged.
  const bool numeric = IsNumericIdentifier(Id);
  TEntry &entry = AppendEntry(Id);
  entry.IsNumeric = numeric;
  return entry;
}

std::unique_ptr<TResourceNode>
TResourceNode::Create(const std::u16string &Type, const std::u16string &Name,
                      std::uint32_t Language, const TMemoryStream &Data, std::int32_t CodePage) {
  auto node = std::make_unique<TResourceNode>();
  // Builds the whole type, name and language chain at once: Create calls CreateNameNode, which
  // calls CreateLangNode, whose AddLang makes the leaf.
  node->NewEntry(Type).Child = CreateNameNode(Name, Language, Data, CodePage);
  return node;
}

std::unique_ptr<TResourceNode> TResourceNode::CreateNameNode(const std::u16string &Name,
                                                             std::uint32_t Language,
                                                             const TMemoryStream &Data,
                                                             std::int32_t CodePage) {
  auto node = std::make_unique<TResourceNode>();
  node->NewEntry(Name).Child = CreateLangNode(Language, Data, CodePage);
  return node;
}

std::unique_ptr<TResourceNode> TResourceNode::CreateLangNode(std::uint32_t Language,
                                                             const TMemoryStream &Data,
                                                             std::int32_t CodePage) {
  auto node = std::make_unique<TResourceNode>();
  node->AddLang(Language, Data, CodePage);
  return node;
}

void TResourceNode::Add(const std::u16string &Type, const std::u16string &Name,
                        std::uint32_t Language, const TMemoryStream &Data, std::int32_t CodePage) {
  // An existing type or name is descended into, so resources that share a type end up under one
  // entry; otherwise a new entry gets the full chain below it.
  if (TEntry *type = FindEntry(Type))
    type->Child->AddName(Name, Language, Data, CodePage);
  else
    NewEntry(Type).Child = CreateNameNode(Name, Language, Data, CodePage);
}

void TResourceNode::AddName(const std::u16string &Name, std::uint32_t Language,
                            const TMemoryStream &Data, std::int32_t CodePage) {
  if (TEntry *name = FindEntry(Name))
    name->Child->AddLang(Language, Data, CodePage);
  else
    NewEntry(Name).Child = CreateLangNode(Language, Data, CodePage);
}

void TResourceNode::AddLang(std::uint32_t Language, const TMemoryStream &Data,
                            std::int32_t CodePage) {
  const std::u16string id = LanguageId(Language);
  // A repeated language keeps its place and points at the later resource's data.
  if (TEntry *language = FindEntry(id)) {
    language->Data = &Data;
    return;
  }
  TEntry &entry = AppendEntry(id);
  entry.IsNumeric = true;
  entry.IsLeaf = true;
  // The leaf keeps only the address of Data, so the stream must outlive this tree.
  entry.Data = &Data;
  entry.CodePage = CodePage;
}

} // namespace glyx
