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
  bool (*AcceptsRCData)(const std::u16string &AName, std::span<const std::uint8_t> AData);
  bool (*AcceptsData)(std::span<const std::uint8_t> AData);
  std::unique_ptr<TResourceDetails> (*Create)(TResourceModule *AParent, std::uint32_t ALanguage,
                                              const std::u16string &AName,
                                              const std::u16string &AType,
                                              std::span<const std::uint8_t> AData);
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
  TResourceDetails(Key, TResourceModule *AParent, std::uint32_t ALanguage, std::u16string AName,
                   std::u16string AType);
  virtual ~TResourceDetails() = default;
  TResourceDetails(const TResourceDetails &) = delete;
  TResourceDetails &operator=(const TResourceDetails &) = delete;

  // A resource of class T holding a copy of AData. The caller adds it to a module.
  template <class T = TResourceDetails>
  static std::unique_ptr<T> Create(TResourceModule *AParent, std::uint32_t ALanguage,
                                   const std::u16string &AName, const std::u16string &AType,
                                   std::span<const std::uint8_t> AData) {
    auto details = std::make_unique<T>(Key{}, AParent, ALanguage, AName, AType);
    details->fData.WriteBuffer(AData.data(), static_cast<std::int64_t>(AData.size()));
    details->fData.SetPosition(0);
    return details;
  }
  // A resource of class T with its default content. The caller adds it to a module.
  template <class T = TResourceDetails>
  static std::unique_ptr<T> Create(TResourceModule *AParent, std::uint32_t ALanguage,
                                   const std::u16string &AName, const std::u16string &AType) {
    auto details = std::make_unique<T>(Key{}, AParent, ALanguage, AName, AType);
    static_cast<TResourceDetails &>(*details).FillDefaultData();
    return details;
  }
  // A new resource of class T (type T::GetBaseType()), added to AParent before its default data
  // is written, so that the default content may refer to the module. The module owns it.
  template <class T>
  static T &CreateNew(TResourceModule &AParent, std::uint32_t ALanguage,
                      const std::u16string &AName) {
    auto details = std::make_unique<T>(Key{}, &AParent, ALanguage, AName, T::GetBaseType());
    T &added = *details;
    AddToModule(AParent, std::move(details));
    static_cast<TResourceDetails &>(added).FillDefaultData();
    return added;
  }

  // The factory: the registered class that wants a resource read from a file, else the text
  // classes, else TResourceDetails. The bytes are stored unchanged whatever class is chosen.
  static std::unique_ptr<TResourceDetails>
  CreateResourceDetails(TResourceModule *AParent, std::uint32_t ALanguage,
                        const std::u16string &AName, const std::u16string &AType,
                        std::span<const std::uint8_t> AData);

  // Class operations; a subclass hides them with its own static functions of the same names.
  static bool AcceptsRCData(const std::u16string &AName, std::span<const std::uint8_t> AData);
  static bool AcceptsData(std::span<const std::uint8_t> AData);
  static std::u16string GetBaseType() { return u"0"; }

  // Called by the module right before the resource leaves it.
  virtual void BeforeDelete() {}
  // Replaces the whole content with a copy of NewData.
  virtual void ChangeData(std::span<const std::uint8_t> NewData);

  TResourceModule *Parent() const { return fParent; }
  TMemoryStream &Data() { return fData; }
  const TMemoryStream &Data() const { return fData; }
  std::span<const std::uint8_t> Bytes() const { return fData.Bytes(); }

  const std::u16string &ResourceName() const { return fResourceName; }
  // Storing a different name sets Dirty; storing the same name does nothing.
  virtual void SetResourceName(const std::u16string &Value);
  const std::u16string &ResourceType() const { return fResourceType; }
  void SetResourceType(const std::u16string &Value);

  std::uint32_t ResourceLanguage() const { return fResourceLanguage; }
  void SetResourceLanguage(std::uint32_t Value) { fResourceLanguage = Value; }
  std::int32_t CodePage() const { return fCodePage; }
  void SetCodePage(std::int32_t Value) { fCodePage = Value; }
  std::uint32_t Characteristics() const { return fCharacteristics; }
  void SetCharacteristics(std::uint32_t Value) { fCharacteristics = Value; }
  std::uint32_t Version() const { return fVersion; }
  void SetVersion(std::uint32_t Value) { fVersion = Value; }
  std::uint32_t DataVersion() const { return fDataVersion; }
  void SetDataVersion(std::uint32_t Value) { fDataVersion = Value; }
  std::uint16_t MemoryFlags() const { return fMemoryFlags; }
  void SetMemoryFlags(std::uint16_t Value) { fMemoryFlags = Value; }
  bool Dirty() const { return fDirty; }
  void SetDirty(bool Value) { fDirty = Value; }
  std::int32_t Tag() const { return fTag; }
  void SetTag(std::int32_t Value) { fTag = Value; }

  // The name of the object's class without namespace ("TIconGroupResourceDetails").
  std::string ClassName() const;

protected:
  // Writes the content of a resource created without data; nothing in the base class.
  virtual void FillDefaultData() {}

private:
  static void AddToModule(TResourceModule &AParent, std::unique_ptr<TResourceDetails> Details);

  TResourceModule *fParent;
  TMemoryStream fData;
  std::int32_t fCodePage;
  std::uint32_t fResourceLanguage;
  std::u16string fResourceName;
  std::u16string fResourceType;
  std::uint16_t fMemoryFlags = 0;
  std::uint32_t fDataVersion = 0;
  std::uint32_t fVersion = 0;
  std::uint32_t fCharacteristics = 0;
  bool fDirty = false;
  std::int32_t fTag = 0;
};

// Last-resort class for data that looks like 8-bit text.
class TAnsiResourceDetails : public TResourceDetails {
public:
  using TResourceDetails::TResourceDetails;
  static bool AcceptsData(std::span<const std::uint8_t> AData);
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
  static bool AcceptsData(std::span<const std::uint8_t> AData);
  std::u16string Text() const;
  void SetText(const std::u16string &Value);

protected:
  void FillDefaultData() override { Data().Clear(); }
};

template <class T> const TResourceDetailsClass &DetailsClassOf() {
  static const TResourceDetailsClass record{
      &T::GetBaseType, &T::AcceptsRCData, &T::AcceptsData,
      [](TResourceModule *AParent, std::uint32_t ALanguage, const std::u16string &AName,
         const std::u16string &AType,
         std::span<const std::uint8_t> AData) -> std::unique_ptr<TResourceDetails> {
        return TResourceDetails::Create<T>(AParent, ALanguage, AName, AType, AData);
      }};
  return record;
}

// The process-wide registry the factory walks in registration order. Registration happens once
// at start-up, on one thread, before any resource is read.
void RegisterDetailsClass(const TResourceDetailsClass &AClass);
// Removes every occurrence of the class.
void UnregisterDetailsClass(const TResourceDetailsClass &AClass);

// The value of a numeric identifier ("14" gives 14), or -1 for a name or an empty string. A digit
// string too long for a 32-bit integer raises EConvertError.
int ResourceNameToInt(const std::u16string &S);
// The code page written into the data entry of a resource in this language.
int DefaultCodePage(std::uint32_t Language);
// Sort order of resources: by type, then by name; a name sorts before a number, numbers by value,
// names by ASCII case-insensitive text. Languages are not compared. <0, 0 or >0.
int CompareResources(const TResourceDetails &A, const TResourceDetails &B);

} // namespace glyx
