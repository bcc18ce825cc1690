// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A module mapped as a data file for the life of a scope, freed when the scope ends.
#include "platform/rtl/Exceptions.h"
#include "platform/win/Module.h"

#include <filesystem>

namespace glyx {

class DataModule {
public:
  // Raises EOutOfMemory when memory ran out and EFileChanged when the file changed while its
  // headers were read; any other failure leaves the module empty.
  explicit DataModule(const std::filesystem::path &FileName)
      : FModule(LoadLibraryExW(FileName, nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
    if (!FModule && GetLastError() == ERROR_NOT_ENOUGH_MEMORY)
      throw EOutOfMemory();
    if (!FModule && GetLastError() == ERROR_FILE_INVALID)
      throw EFileChanged();
  }
  ~DataModule() {
    if (FModule)
      FreeLibrary(FModule);
  }
  DataModule(const DataModule &) = delete;
  DataModule &operator=(const DataModule &) = delete;

  // Empty when the file could not be mapped (GetLastError tells why).
  HMODULE Handle() const { return FModule; }
  explicit operator bool() const { return bool(FModule); }

private:
  HMODULE FModule;
};

} // namespace glyx
