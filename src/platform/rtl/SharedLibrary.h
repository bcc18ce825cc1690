// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A shared library opened at run time by its soname, for parts that only a few commands need:
// linking them would make every start of the program pay for loading them.
#include "platform/rtl/Exceptions.h"

#include <string>

namespace glyx {

// The library could not be opened or lacks a function; the message names both.
class ESharedLibraryError : public Exception {
public:
  using Exception::Exception;
};

class TSharedLibrary {
public:
  // Opens the library ("libcurl.so.4"); throws ESharedLibraryError when it is not installed.
  explicit TSharedLibrary(const char *SoName);
  TSharedLibrary(const TSharedLibrary &) = delete;
  TSharedLibrary &operator=(const TSharedLibrary &) = delete;
  // The library stays loaded for the program's lifetime: its functions may be held anywhere.

  // Sets Function to the library's function of that name; Function has the type of the
  // declaration in the library's header (decltype(&curl_easy_init)).
  template <typename Pointer> void Load(Pointer &Function, const char *Name) const {
    Function = reinterpret_cast<Pointer>(Address(Name));
  }

private:
  void *Address(const char *Name) const;
  std::string FSoName;
  void *FHandle;
};

} // namespace glyx
