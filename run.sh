#!/usr/bin/env bash
# Sets up what is missing, builds Glyphary and starts it with the given files.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target glyphary glyx
exec ./build/src/glyphary "$@"
