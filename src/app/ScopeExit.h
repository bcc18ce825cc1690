// SPDX-FileCopyrightText: 2026 Orvanta
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Runs a step when the scope ends, also when the work in between fails: the "finally" of a
// handler whose closing steps always run.
#include <utility>

namespace glyx {

template <class Step> class ScopeExit {
public:
  explicit ScopeExit(Step Action) : FAction(std::move(Action)) {}
  ~ScopeExit() { FAction(); }
  ScopeExit(const ScopeExit &) = delete;
  ScopeExit &operator=(const ScopeExit &) = delete;

private:
  Step FAction;
};

} // namespace glyx
