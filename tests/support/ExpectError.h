// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Runs an action that must fail with the program's exception of a given message.
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace glyx::test {

template <class Action> void ExpectError(Action &&Run, const std::string &Message) {
  try {
    Run();
    ADD_FAILURE() << "no error, expected \"" << Message << "\"";
  } catch (const Exception &e) {
    EXPECT_EQ(std::string(e.what()), Message);
  }
}

} // namespace glyx::test
