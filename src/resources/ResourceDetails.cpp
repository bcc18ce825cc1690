// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/ResourceDetails.h"

#include "platform/rtl/Exceptions.h"
#include "resources/CodePages.h"
#include "resources/ResourceModule.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>
#include <typeinfo>
#include <vector>

namespace glyx {

namespace {

// Holds pointers to class records kept alive by their owners, in registration order; a
// function-local static, so it exists on first use whatever order static objects are initialised
// in.
std::vector<const TResourceDetailsClass *> &Registry() {
  static std::vector<const TResourceDetailsClass *> classes;
  return classes;
}

// How many leading characters the text classes look at.
constexpr std::size_t kTextSample = 1024;

// Printable ASCII 0x20 to 0x7F plus tab, line feed and carriage return; any byte of 0x80 or above,
// or any other control code, is not text.
bool IsTextCharacter(unsigned C) {
  return (C >= 0x20 && C <= 0x7F) || C == 9 || C == 10 || C == 13;
}

// Folds only a to z; every other code unit compares by its raw value.
char16_t AsciiUpper(char16_t C) {
  return C >= u'a' && C <= u'z' ? C - (u'a' - u'A') : C;
}

// Examples: "3" against "14" compares 3 with 14 and gives -1; "ICON" against "14" gives -1; "abc"
// against "ABCD" matches over three characters and the shorter gives -1. A digit string too long
// for 32 bits lets EConvertError out.
int CompareIdentifiers(const std::u16string &A, const std::u16string &B) {
  const int a = ResourceNameToInt(A), b = ResourceNameToInt(B);
  if (a != -1 && b != -1)
    return a < b ? -1 : a > b ? 1 : 0;
  if (a != -1 || b != -1)
    return a == -1 ? -1 : 1; // a name sorts before a number
  const std::size_t common = std::min(A.size(), B.size());
  for (std::size_t i = 0; i < common; ++i) {
    const char16_t ca = AsciiUpper(A[i]), cb = AsciiUpper(B[i]);
    if (ca != cb)
      return ca < cb ? -1 : 1;
  }
  return A.size() < B.size() ? -1 : A.size() > B.size() ? 1 : 0;
}

// Returns the first non-null result in registry order. bad_alloc goes on to the caller, but any
// other std::exception from a class's test or Create stops the walk with null, so the classes
// after it are not asked.
template <class Build> std::unique_ptr<TResourceDetails> FirstRegistered(Build &&build) {
  try {
    for (const TResourceDetailsClass *cls : Registry())
      if (auto details = build(*cls))
        return details;
  } catch (const std::bad_alloc &) {
    throw;
  } catch (const std::exception &) {
    // A class that fails on these bytes ends the walk; the next step of the factory decides.
  }
  return nullptr;
}

} // namespace

// The code page is worked out from the language only here; SetResourceLanguage later leaves it
// unchanged.
TResourceDetails::TResourceDetails(Key, TResourceModule *Parent, std::uint32_t Language,
                                   std::u16string Name, std::u16string Type)
    : FParent(Parent), FCodePage(DefaultCodePage(Language)), FResourceLanguage(Language),
      FResourceName(std::move(Name)), FResourceType(std::move(Type)) {}

void TResourceDetails::AddToModule(TResourceModule &Parent,
                                   std::unique_ptr<TResourceDetails> Details) {
  Parent.AddResource(std::move(Details));
}

std::unique_ptr<TResourceDetails>
TResourceDetails::CreateResourceDetails(TResourceModule *Parent, std::uint32_t Language,
                                        const std::u16string &Name, const std::u16string &Type,
                                        std::span<const std::uint8_t> Data) {
  std::unique_ptr<TResourceDetails> details;
  if (!Type.empty())
    details = FirstRegistered([&](const TResourceDetailsClass &cls) {
      std::unique_ptr<TResourceDetails> made;
      // A class whose base type equals Type is taken, except that for type "10" its AcceptsRCData
      // must also accept the name and bytes.
      if (cls.GetBaseType() == Type && (Type != u"10" || cls.AcceptsRCData(Name, Data)))
        made = cls.Create(Parent, Language, Name, Type, Data);
      return made;
    });
  // Second pass, also taken when Type is empty: the first class whose AcceptsData accepts the
  // bytes, whatever its base type.
  if (!details)
    details = FirstRegistered([&](const TResourceDetailsClass &cls) {
      std::unique_ptr<TResourceDetails> made;
      if (cls.AcceptsData(Data))
        made = cls.Create(Parent, Language, Name, Type, Data);
      return made;
    });
  if (details)
    return details;
  // Example: the UTF-16 bytes 48 00 69 00 fail the 8-bit test on the zero bytes and the UTF-16
  // test on their length of 4, so they end as a plain TResourceDetails.
  if (TAnsiResourceDetails::AcceptsData(Data))
    return Create<TAnsiResourceDetails>(Parent, Language, Name, Type, Data);
  if (TUnicodeResourceDetails::AcceptsData(Data))
    return Create<TUnicodeResourceDetails>(Parent, Language, Name, Type, Data);
  return Create<TResourceDetails>(Parent, Language, Name, Type, Data);
}

bool TResourceDetails::AcceptsRCData(const std::u16string &, std::span<const std::uint8_t>) {
  return false;
}

bool TResourceDetails::AcceptsData(std::span<const std::uint8_t>) {
  return false;
}

// The old content is discarded even when NewData is empty; position 0 leaves the stream ready to
// be read from the start.
void TResourceDetails::ChangeData(std::span<const std::uint8_t> NewData) {
  FData.Clear();
  FData.WriteBuffer(NewData.data(), static_cast<std::int64_t>(NewData.size()));
  FData.SetPosition(0);
}

void TResourceDetails::SetResourceName(const std::u16string &Value) {
  if (FResourceName != Value) {
    // The previous type and name are copied before the change so the parent can be told under
    // which key the resource was known.
    const std::u16string oldType = FResourceType, oldName = FResourceName;
    FResourceName = Value;
    FDirty = true;
    if (FParent)
      FParent->ResourceRenamed(*this, oldType, oldName);
  }
}

void TResourceDetails::SetResourceType(const std::u16string &Value) {
  if (FResourceType != Value) {
    const std::u16string oldType = FResourceType, oldName = FResourceName;
    FResourceType = Value;
    FDirty = true;
    if (FParent)
      FParent->ResourceRenamed(*this, oldType, oldName);
  }
}

// Uses the dynamic type, demangled through the Itanium ABI call and freed with std::free; if
// demangling fails the mangled name is used. Everything up to the last "::" is dropped:
// "glyx::TAnsiResourceDetails" gives "TAnsiResourceDetails".
std::string TResourceDetails::ClassName() const {
  const char *mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void *)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  const auto scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

// ---- text classes

bool TAnsiResourceDetails::AcceptsData(std::span<const std::uint8_t> Data) {
  if (Data.empty())
    return false;
  // Only the first 1024 bytes are tested, so non-text bytes beyond them do not stop acceptance.
  const auto sample = Data.first(std::min(Data.size(), kTextSample));
  return std::all_of(sample.begin(), sample.end(),
                     [](std::uint8_t c) { return IsTextCharacter(c); });
}

std::string TAnsiResourceDetails::Text() const {
  return std::string(Bytes().begin(), Bytes().end());
}

void TAnsiResourceDetails::SetText(const std::string &Value) {
  ChangeData({reinterpret_cast<const std::uint8_t *>(Value.data()), Value.size()});
}

bool TUnicodeResourceDetails::AcceptsData(std::span<const std::uint8_t> Data) {
  // Needs at least six bytes and whole UTF-16 units; each little-endian unit must be a text
  // character, so every high byte must be zero: 48 00 69 00 21 00 is accepted.
  if (Data.size() <= 5 || Data.size() % 2 != 0)
    return false;
  const std::size_t characters = std::min(Data.size() / 2, kTextSample);
  for (std::size_t i = 0; i < characters; ++i)
    if (!IsTextCharacter(Data[2 * i] | (Data[2 * i + 1] << 8)))
      return false;
  return true;
}

std::u16string TUnicodeResourceDetails::Text() const {
  const auto bytes = Bytes();
  // An odd trailing byte is dropped by the division.
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  return text;
}

void TUnicodeResourceDetails::SetText(const std::u16string &Value) {
  std::vector<std::uint8_t> bytes(2 * Value.size());
  for (std::size_t i = 0; i < Value.size(); ++i) {
    // Low byte first, the same little-endian order AcceptsData and Text read.
    bytes[2 * i] = static_cast<std::uint8_t>(Value[i]);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(Value[i] >> 8);
  }
  ChangeData(bytes);
}

// ---- registry and shared rules

void RegisterDetailsClass(const TResourceDetailsClass &Class) {
  // Duplicates are kept, and a class registered twice is asked twice by the factory.
  Registry().push_back(&Class);
}

void UnregisterDetailsClass(const TResourceDetailsClass &Class) {
  std::erase(Registry(), &Class);
}

// Only ASCII digits count; a sign or a space makes the string a name. Leading zeros are allowed:
// "007" gives 7.
int ResourceNameToInt(const std::u16string &S) {
  if (S.empty() ||
      !std::all_of(S.begin(), S.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
    return -1;
  std::int64_t value = 0;
  for (char16_t c : S) {
    value = value * 10 + (c - u'0');
    // Checked after each digit, in 64 bits, so the test fires before the value can wrap:
    // "2147483648" passes 2147483647 on its last digit and raises EConvertError.
    if (value > std::numeric_limits<std::int32_t>::max())
      throw EConvertError("'" + std::string(S.begin(), S.end()) + "' is not a valid integer value");
  }
  return static_cast<int>(value);
}

int DefaultCodePage(std::uint32_t Language) {
  // Only the low 16 bits of the language reach the code page lookup.
  return DefaultAnsiCodePage(static_cast<std::uint16_t>(Language));
}

// The name breaks ties only; two resources of the same type and name in different languages
// compare equal.
int CompareResources(const TResourceDetails &A, const TResourceDetails &B) {
  const int byType = CompareIdentifiers(A.ResourceType(), B.ResourceType());
  return byType != 0 ? byType : CompareIdentifiers(A.ResourceName(), B.ResourceName());
}

} // namespace glyx
