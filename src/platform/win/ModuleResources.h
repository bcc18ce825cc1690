// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The resources of a mapped module, whatever its format: the resource directory of a PE module
// or the resource table of a 16-bit NE module. The module calls of Module.h speak to this.
#include "platform/win/ResourceId.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace glyx {

// One resource as its module describes it.
struct ResourceEntry {
  std::uint32_t DataAt = 0; // an address (RVA) in a PE module, a file offset in a 16-bit one
  std::uint32_t Size = 0;
  std::uint32_t CodePage = 0;
  std::uint16_t Language = 0;
  // Sizes are stored rounded up to this many bytes: 1 in a PE module, which stores them exactly;
  // a 16-bit module's alignment unit.
  std::uint32_t SizeUnit = 1;
};

enum class ResourceLookup { Found, NoResources, TypeNotFound, NameNotFound, LanguageNotFound };

class ModuleResources {
public:
  virtual ~ModuleResources() = default;

  // A 16-bit NE module: no languages (every resource is neutral), sizes in alignment units.
  virtual bool SixteenBit() const = 0;
  // The length of the file (or image in memory) the resources are read from.
  virtual std::uint64_t FileSize() const = 0;

  // Calls Visit for each type in the module's order until it returns false: named ones first,
  // then numbers.
  using IdVisitor = std::function<bool(const ResourceId &Id)>;
  virtual ResourceLookup EnumTypes(const IdVisitor &Visit) const = 0;
  // Calls Visit for each name of Type in the module's order until it returns false: named ones
  // first, then numbers.
  virtual ResourceLookup EnumNames(const ResourceId &Type, const IdVisitor &Visit) const = 0;
  // The same walk with the resource each name stands for at its place in the module (the neutral
  // one, else the first language stored; nullopt for a name without any). Names that a look-up
  // cannot tell apart (equal but for case, a number stored twice) each give their own resource.
  using ResourceVisitor =
      std::function<bool(const ResourceId &Name, const std::optional<ResourceEntry> &Resource)>;
  virtual ResourceLookup EnumResources(const ResourceId &Type,
                                       const ResourceVisitor &Visit) const = 0;

  // The resource of that type and name. Without a language: the neutral one when present, else
  // the first one stored.
  virtual ResourceLookup Find(const ResourceId &Type, const ResourceId &Name,
                              std::optional<std::uint16_t> Language,
                              ResourceEntry &Found) const = 0;

  // The resource's bytes; nullopt when they do not lie inside the file.
  virtual std::optional<std::span<const std::uint8_t>> Data(const ResourceEntry &Entry) const = 0;
};

} // namespace glyx
