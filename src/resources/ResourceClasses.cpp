// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "resources/ResourceClasses.h"

#include "resources/ResourceGraphics.h"
#include "resources/ResourceMessages.h"

#include <mutex>

namespace glyx {

namespace {

// Guards Registered together with the calls it controls, so two threads cannot both see false and
// register the classes twice.
std::mutex Lock;
bool Registered = false;

} // namespace

void RegisterResourceClasses() {
  const std::lock_guard guard(Lock);
  if (Registered)
    return;
  RegisterGraphicsResourceClasses();
  RegisterMessageResourceClasses();
  Registered = true;
}

void UnregisterResourceClasses() {
  const std::lock_guard guard(Lock);
  if (!Registered)
    return;
  // Withdraws the message classes first, the reverse of the registration order above.
  UnregisterMessageResourceClasses();
  UnregisterGraphicsResourceClasses();
  Registered = false;
}

} // namespace glyx
