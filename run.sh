#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up what is missing, builds Glyphary and starts it with the given files.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target glyphary glyx
exec ./build/src/glyphary "$@"
