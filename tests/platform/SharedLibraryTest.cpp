// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Libraries loaded at run time: a function found by name is the library's own, and a missing
// library or function is an error that names both, never a crash later.
#include "platform/rtl/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace glyx {
namespace {

TEST(SharedLibrary, FunctionsAreFoundByName) {
  const TSharedLibrary libc("libc.so.6");
  decltype(&std::strlen) length = nullptr;
  libc.Load(length, "strlen");
  EXPECT_EQ(length("glyx"), 4u);
}

TEST(SharedLibrary, AMissingLibraryOrFunctionIsAnErrorNamingIt) {
  try {
    TSharedLibrary missing("libglyx-not-installed.so.9");
    FAIL() << "a missing library opened";
  } catch (const ESharedLibraryError &e) {
    EXPECT_NE(std::string(e.what()).find("libglyx-not-installed.so.9"), std::string::npos)
        << e.what();
  }

  const TSharedLibrary libc("libc.so.6");
  void (*function)() = nullptr;
  try {
    libc.Load(function, "glyx_no_such_function");
    FAIL() << "a missing function was found";
  } catch (const ESharedLibraryError &e) {
    EXPECT_NE(std::string(e.what()).find("glyx_no_such_function"), std::string::npos) << e.what();
  }
  EXPECT_EQ(function, nullptr);
}

} // namespace
} // namespace glyx
