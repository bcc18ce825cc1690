// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/win/WinTypes.h"

namespace glyx {

namespace {
thread_local DWORD LastError = ERROR_SUCCESS;
}

DWORD GetLastError() {
  return LastError;
}
void SetLastError(DWORD Error) {
  LastError = Error;
}

} // namespace glyx
