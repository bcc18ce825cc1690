// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Sets the locale variables LC_ALL, LC_MESSAGES and LANG (nullptr: unset) for the life of the
// scope; programs started meanwhile inherit them.
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace glyx::test {

class LocaleScope {
public:
  LocaleScope(const char *LcAll, const char *LcMessages, const char *Lang) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
      const char *old = std::getenv(Names[i]);
      FSaved[i] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    Set(Names[0], LcAll);
    Set(Names[1], LcMessages);
    Set(Names[2], Lang);
  }
  ~LocaleScope() {
    for (std::size_t i = 0; i < Names.size(); ++i)
      Set(Names[i], FSaved[i] ? FSaved[i]->c_str() : nullptr);
  }
  LocaleScope(const LocaleScope &) = delete;
  LocaleScope &operator=(const LocaleScope &) = delete;

private:
  static constexpr std::array<const char *, 3> Names = {"LC_ALL", "LC_MESSAGES", "LANG"};
  static void Set(const char *Name, const char *Value) {
    if (Value)
      setenv(Name, Value, 1);
    else
      unsetenv(Name);
  }
  std::array<std::optional<std::string>, 3> FSaved;
};

} // namespace glyx::test
