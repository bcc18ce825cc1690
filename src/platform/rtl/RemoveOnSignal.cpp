// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rtl/RemoveOnSignal.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace glyx {

namespace {

// A fixed table, so that the handler touches no heap and calls only unlink and raise.
struct Slot {
  std::atomic<bool> Used{false};
  std::atomic<bool> Ready{false}; // Path is complete
  char Path[PATH_MAX + 1] = {};
};
std::array<Slot, 128> Slots; // a batch of atomic writes holds up to 120 at once

void RemoveRegistered(int Signal) {
  for (Slot &slot : Slots)
    if (slot.Ready.load())
      ::unlink(slot.Path);
  std::signal(Signal, SIG_DFL);
  std::raise(Signal);
}

constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Installs the handler for a signal whose action is still the default one.
void HandleIfDefault(int Signal) {
  struct sigaction current {};
  if (::sigaction(Signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
    return;
  struct sigaction action {};
  action.sa_handler = RemoveRegistered;
  sigemptyset(&action.sa_mask);
  ::sigaction(Signal, &action, nullptr);
}

} // namespace

TRemoveOnSignal::TRemoveOnSignal(const std::filesystem::path &FileName) {
  static std::once_flag installed;
  std::call_once(installed, [] {
    for (int signal : HandledSignals)
      HandleIfDefault(signal);
  });
  const std::string &path = FileName.native();
  if (path.size() > PATH_MAX)
    return;
  for (std::size_t i = 0; i < Slots.size(); ++i) {
    bool expected = false;
    if (Slots[i].Used.compare_exchange_strong(expected, true)) {
      std::memcpy(Slots[i].Path, path.c_str(), path.size() + 1);
      Slots[i].Ready.store(true);
      FSlot = static_cast<int>(i);
      return;
    }
  }
}

TRemoveOnSignal::~TRemoveOnSignal() {
  if (FSlot < 0)
    return;
  Slot &slot = Slots[static_cast<std::size_t>(FSlot)];
  slot.Ready.store(false);
  slot.Used.store(false);
}

TSignalsHeld::TSignalsHeld() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : HandledSignals)
    sigaddset(&held, signal);
  pthread_sigmask(SIG_BLOCK, &held, &FPrevious);
}

TSignalsHeld::~TSignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &FPrevious, nullptr);
}

} // namespace glyx
