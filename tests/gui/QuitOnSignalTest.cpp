// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A termination signal ends the window through the event loop, as Ctrl+Q does.
#include "app/QuitOnSignal.h"

#include <QEventLoop>

#include <gtest/gtest.h>

#include <csignal>

namespace glyx {
namespace {

TEST(QuitOnSignal, EachTerminationSignalRunsTheQuitOnTheEventLoop) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    int quits = 0;
    QEventLoop loop;
    const TQuitOnSignal quit([&] {
      ++quits;
      loop.quit();
    });
    std::raise(signal);
    EXPECT_EQ(quits, 0); // not inside the handler
    loop.exec();         // ends when the quit has run on the loop
    EXPECT_EQ(quits, 1);
  }
}

} // namespace
} // namespace glyx
