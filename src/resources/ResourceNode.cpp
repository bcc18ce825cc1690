#include "resources/ResourceNode.h"

#include "platform/rtl/Exceptions.h"
#include "resources/ResourceDetails.h"

#include <algorithm>
#include <string>

namespace glyx {

namespace {

std::u16string LanguageId(std::uint32_t ALang) {
  const std::string digits = std::to_string(ALang);
  return std::u16string(digits.begin(), digits.end());
}

TResourceNode::TEntry *FindEntry(std::vector<TResourceNode::TEntry> &Nodes,
                                 const std::u16string &Id) {
  const auto found = std::find_if(Nodes.begin(), Nodes.end(),
                                  [&](const TResourceNode::TEntry &e) { return e.Id == Id; });
  return found == Nodes.end() ? nullptr : &*found;
}

} // namespace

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

TResourceNode::TEntry &TResourceNode::NewEntry(const std::u16string &Id) {
  TEntry &entry = Nodes.emplace_back();
  entry.Id = Id;
  entry.IsNumeric = IsID(Count() - 1);
  return entry;
}

std::unique_ptr<TResourceNode>
TResourceNode::Create(const std::u16string &AType, const std::u16string &AName, std::uint32_t ALang,
                      const TMemoryStream &AData, std::int32_t CodePage) {
  auto node = std::make_unique<TResourceNode>();
  node->NewEntry(AType).Child = CreateNameNode(AName, ALang, AData, CodePage);
  return node;
}

std::unique_ptr<TResourceNode> TResourceNode::CreateNameNode(const std::u16string &AName,
                                                             std::uint32_t ALang,
                                                             const TMemoryStream &AData,
                                                             std::int32_t CodePage) {
  auto node = std::make_unique<TResourceNode>();
  node->NewEntry(AName).Child = CreateLangNode(ALang, AData, CodePage);
  return node;
}

std::unique_ptr<TResourceNode> TResourceNode::CreateLangNode(std::uint32_t ALang,
                                                             const TMemoryStream &AData,
                                                             std::int32_t CodePage) {
  auto node = std::make_unique<TResourceNode>();
  node->AddLang(ALang, AData, CodePage);
  return node;
}

void TResourceNode::Add(const std::u16string &AType, const std::u16string &AName,
                        std::uint32_t ALang, const TMemoryStream &AData, std::int32_t CodePage) {
  if (TEntry *type = FindEntry(Nodes, AType))
    type->Child->AddName(AName, ALang, AData, CodePage);
  else
    NewEntry(AType).Child = CreateNameNode(AName, ALang, AData, CodePage);
}

void TResourceNode::AddName(const std::u16string &AName, std::uint32_t ALang,
                            const TMemoryStream &AData, std::int32_t CodePage) {
  if (TEntry *name = FindEntry(Nodes, AName))
    name->Child->AddLang(ALang, AData, CodePage);
  else
    NewEntry(AName).Child = CreateLangNode(ALang, AData, CodePage);
}

void TResourceNode::AddLang(std::uint32_t ALang, const TMemoryStream &AData,
                            std::int32_t CodePage) {
  const std::u16string id = LanguageId(ALang);
  if (TEntry *language = FindEntry(Nodes, id)) {
    language->Data = &AData;
    return;
  }
  TEntry &entry = Nodes.emplace_back();
  entry.Id = id;
  entry.IsNumeric = true;
  entry.IsLeaf = true;
  entry.Data = &AData;
  entry.CodePage = CodePage;
}

} // namespace glyx
