// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A termination signal ends the window through the event loop, as Ctrl+Q does.
#include "app/QuitOnSignal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace glyx {
namespace {

TEST(QuitOnSignal, EachTerminationSignalRunsTheQuitOnTheEventLoop) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    int quits = 0;
    const TQuitOnSignal quit([&] { ++quits; });
    std::raise(signal);
    EXPECT_EQ(quits, 0); // not inside the handler
    const QDeadlineTimer patience(10000);
    while (quits == 0 && !patience.hasExpired())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(quits, 1);
  }
}

} // namespace
} // namespace glyx
