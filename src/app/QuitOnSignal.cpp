// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/QuitOnSignal.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace glyx {

namespace {

// Shared by the signal handler and the notifier: the handler writes to [0] and the event loop
// reads from [1]; -1 means no pair is open.
int WakeFds[2] = {-1, -1}; // written by the handler, read by the event loop
constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

void WakeEventLoop(int) {
  const char byte = 1;
  // Only write(2) is called here because it is safe inside a signal handler; the byte's value is
  // never looked at.
  [[maybe_unused]] const auto written = ::write(WakeFds[0], &byte, 1);
}

} // namespace

TQuitOnSignal::TQuitOnSignal(std::function<void()> Quit, QObject *Parent)
    : QObject(Parent), FQuit(std::move(Quit)) {
  // Non-blocking, so the handler never stalls on a full socket and the drain loop below ends once
  // the socket is empty.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, WakeFds) != 0)
    return; // the signals then end the process as they would anyway
  FNotifier = new QSocketNotifier(WakeFds[1], QSocketNotifier::Read, this);
  connect(FNotifier, &QSocketNotifier::activated, this, [this] {
    char bytes[16];
    // Drains every queued byte, so signals that arrive close together run FQuit only once per
    // activation.
    while (::read(WakeFds[1], bytes, sizeof bytes) > 0) {
    }
    FQuit();
  });
  struct sigaction action = {};
  action.sa_handler = WakeEventLoop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : Signals)
    ::sigaction(signal, &action, nullptr);
}

TQuitOnSignal::~TQuitOnSignal() {
  if (!FNotifier)
    return;
  // Default handling comes back before the descriptors close, so a later signal never writes to a
  // closed descriptor.
  for (const int signal : Signals)
    std::signal(signal, SIG_DFL);
  delete FNotifier;
  ::close(WakeFds[0]);
  ::close(WakeFds[1]);
  WakeFds[0] = WakeFds[1] = -1;
}

} // namespace glyx
