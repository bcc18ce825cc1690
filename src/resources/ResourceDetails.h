// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// One Windows resource (type, name, language and its bytes) and the rules every resource kind
// shares: how identifiers are written, which class represents a resource read from a file (the
// class registry and the factory), the sort order, and the default code page of a language.
//
// Identifiers are UTF-16 strings: a numeric identifier is its decimal text ("14", "3"), anything
// else is a name ("MAINICON").
#include "platform/rtl/Streams.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace glyx {

class TResourceModule;
class TResourceDetails;

// The class-level operations of a resource class, so that the registry can ask a class about a
// resource before any object exists. DetailsClassOf<T>() gives the record of class T.
struct TResourceDetailsClass {
  std::u16string (*GetBaseType)();
  bool (*AcceptsRCData)(const std::u16string &Name, std::span<const std::uint8_t> Data);
  bool (*AcceptsData)(std::span<const std::uint8_t> Data);
  std::unique_ptr<TResourceDetails> (*Create)(TResourceModule *Parent, std::uint32_t Language,
                                              const std::u16string &Name,
                                              const std::u16string &Type,
                                              std::span<const std::uint8_t> Data);
};

class TResourceDetails {
protected:
  // Only TResourceDetails can make a key: resources are built through Create, CreateNew or the
  // factory, which fill their data after the object exists (a constructor cannot call the
  // subclass's FillDefaultData).
  class Key {
    friend class TResourceDetails;
    Key() = default;
  };

public:
  // Subclasses inherit this constructor ("using TResourceDetails::TResourceDetails;").
  TResourceDetails(Key, TResourceModule *Parent, std::uint32_t Language, std::u16string Name,
                   std::u16string Type);
  virtual ~TResourceDetails() = default;
  TResourceDetails(const TResourceDetails &) = delete;
  TResourceDetails &operator=(const TResourceDetails &) = delete;

  // A resource of class T holding a copy of Data. The caller adds it to a module.
  template <class T = TResourceDetails>
  static std::unique_ptr<T> Create(TResourceModule *Parent, std::uint32_t Language,
                                   const std::u16string &Name, const std::u16string &Type,
                                   std::span<const std::uint8_t> Data) {
    auto details = std::make_unique<T>(Key{}, Parent, Language, Name, Type);
    details->FData.WriteBuffer(Data.data(), static_cast<std::int64_t>(Data.size()));
    details->FData.SetPosition(0);
    return details;
  }
  // A resource of class T with its default content. The caller adds it to a module.
  template <class T = TResourceDetails>
  static std::unique_ptr<T> Create(TResourceModule *Parent, std::uint32_t Language,
                                   const std::u16string &Name, const std::u16string &Type) {
    auto details = std::make_unique<T>(Key{}, Parent, Language, Name, Type);
    static_cast<TResourceDetails &>(*details).FillDefaultData();
    return details;
  }
  // A new resource of class T (type T::GetBaseType()), added to Parent before its default data
  // is written, so that the default content may refer to the module. The module owns it.
  template <class T>
  static T &CreateNew(TResourceModule &Parent, std::uint32_t Language, const std::u16string &Name) {
    auto details = std::make_unique<T>(Key{}, &Parent, Language, Name, T::GetBaseType());
    T &added = *details;
    AddToModule(Parent, std::move(details));
    static_cast<TResourceDetails &>(added).FillDefaultData();
    return added;
  }

  // The factory: the registered class that wants a resource read from a file, else the text
  // classes, else TResourceDetails. The bytes are stored unchanged whatever class is chosen.
  static std::unique_ptr<TResourceDetails>
  CreateResourceDetails(TResourceModule *Parent, std::uint32_t Language, const std::u16string &Name,
                        const std::u16string &Type, std::span<const std::uint8_t> Data);

  // Class operations; a subclass hides them with its own static functions of the same names.
  static bool AcceptsRCData(const std::u16string &Name, std::span<const std::uint8_t> Data);
  static bool AcceptsData(std::span<const std::uint8_t> Data);
  static std::u16string GetBaseType() { return u"0"; }

  // Called by the module right before the resource leaves it.
  virtual void BeforeDelete() {}
  // Replaces the whole content with a copy of NewData.
  virtual void ChangeData(std::span<const std::uint8_t> NewData);

  TResourceModule *Parent() const { return FParent; }
  TMemoryStream &Data() { return FData; }
  const TMemoryStream &Data() const { return FData; }
  std::span<const std::uint8_t> Bytes() const { return FData.Bytes(); }

  const std::u16string &ResourceName() const { return FResourceName; }
  // Storing a different name sets Dirty; storing the same name does nothing.
  virtual void SetResourceName(const std::u16string &Value);
  const std::u16string &ResourceType() const { return FResourceType; }
  void SetResourceType(const std::u16string &Value);

  std::uint32_t ResourceLanguage() const { return FResourceLanguage; }
  void SetResourceLanguage(std::uint32_t Value) { FResourceLanguage = Value; }
  std::int32_t CodePage() const { return FCodePage; }
  void SetCodePage(std::int32_t Value) { FCodePage = Value; }
  std::uint32_t Characteristics() const { return FCharacteristics; }
  void SetCharacteristics(std::uint32_t Value) { FCharacteristics = Value; }
  std::uint32_t Version() const { return FVersion; }
  void SetVersion(std::uint32_t Value) { FVersion = Value; }
  std::uint32_t DataVersion() const { return FDataVersion; }
  void SetDataVersion(std::uint32_t Value) { FDataVersion = Value; }
  std::uint16_t MemoryFlags() const { return FMemoryFlags; }
  void SetMemoryFlags(std::uint16_t Value) { FMemoryFlags = Value; }
  bool Dirty() const { return FDirty; }
  void SetDirty(bool Value) { FDirty = Value; }
  std::int32_t Tag() const { return FTag; }
  void SetTag(std::int32_t Value) { FTag = Value; }

  // The name of the object's class without namespace ("TIconGroupResourceDetails").
  std::string ClassName() const;

protected:
  // Writes the content of a resource created without data; nothing in the base class.
  virtual void FillDefaultData() {}

private:
  static void AddToModule(TResourceModule &Parent, std::unique_ptr<TResourceDetails> Details);

  TResourceModule *FParent;
  TMemoryStream FData;
  std::int32_t FCodePage;
  std::uint32_t FResourceLanguage;
  std::u16string FResourceName;
  std::u16string FResourceType;
  std::uint16_t FMemoryFlags = 0;
  std::uint32_t FDataVersion = 0;
  std::uint32_t FVersion = 0;
  std::uint32_t FCharacteristics = 0;
  bool FDirty = false;
  std::int32_t FTag = 0;
};

// Last-resort class for data that looks like 8-bit text.
class TAnsiResourceDetails : public TResourceDetails {
public:
  using TResourceDetails::TResourceDetails;
  static bool AcceptsData(std::span<const std::uint8_t> Data);
  // The bytes as 8-bit text in the resource's code page; setting it replaces the data.
  std::string Text() const;
  void SetText(const std::string &Value);

protected:
  void FillDefaultData() override { Data().Clear(); }
};

// Last-resort class for data that looks like UTF-16 text.
class TUnicodeResourceDetails : public TResourceDetails {
public:
  using TResourceDetails::TResourceDetails;
  static bool AcceptsData(std::span<const std::uint8_t> Data);
  std::u16string Text() const;
  void SetText(const std::u16string &Value);

protected:
  void FillDefaultData() override { Data().Clear(); }
};

template <class T> const TResourceDetailsClass &DetailsClassOf() {
  static const TResourceDetailsClass record{
      &T::GetBaseType, &T::AcceptsRCData, &T::AcceptsData,
      [](TResourceModule *Parent, std::uint32_t Language, const std::u16string &Name,
         const std::u16string &Type,
         std::span<const std::uint8_t> Data) -> std::unique_ptr<TResourceDetails> {
        return TResourceDetails::Create<T>(Parent, Language, Name, Type, Data);
      }};
  return record;
}

// The process-wide registry the factory walks in registration order. Registration happens once
// at start-up, on one thread, before any resource is read.
void RegisterDetailsClass(const TResourceDetailsClass &Class);
// Removes every occurrence of the class.
void UnregisterDetailsClass(const TResourceDetailsClass &Class);

// The value of a numeric identifier ("14" gives 14), or -1 for a name or an empty string. A digit
// string too long for a 32-bit integer raises EConvertError.
int ResourceNameToInt(const std::u16string &S);
// The code page written into the data entry of a resource in this language.
int DefaultCodePage(std::uint32_t Language);
// Sort order of resources: by type, then by name; a name sorts before a number, numbers by value,
// names by ASCII case-insensitive text. Languages are not compared. <0, 0 or >0.
int CompareResources(const TResourceDetails &A, const TResourceDetails &B);

} // namespace glyx
