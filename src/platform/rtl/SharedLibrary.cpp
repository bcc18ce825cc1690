// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rtl/SharedLibrary.h"

#include <dlfcn.h>

namespace glyx {

namespace {

// dlerror returns null when no error is pending.
std::string LastError() {
  const char *error = ::dlerror();
  return error ? error : "unknown error";
}

} // namespace

TSharedLibrary::TSharedLibrary(const char *SoName)
    : FSoName(SoName), FHandle(::dlopen(SoName, RTLD_NOW | RTLD_LOCAL)) {
  if (!FHandle)
    throw ESharedLibraryError("The library " + FSoName + " could not be loaded: " + LastError());
}

void *TSharedLibrary::Address(const char *Name) const {
  ::dlerror();
  void *address = ::dlsym(FHandle, Name);
  if (!address)
    throw ESharedLibraryError("The library " + FSoName + " lacks " + Name + ": " + LastError());
  return address;
}

} // namespace glyx
