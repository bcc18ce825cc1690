#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Sets up what is missing, builds everything (warnings are errors) and runs every test: first the
# normal build with the GUI tests and the format check, then the non-GUI libraries again under the
# address and undefined sanitizers, the threaded parts under the thread sanitizer, and the fuzz
# targets over their seeds.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGLYX_SANITIZE=ON -DGLYX_GUI=OFF -DGLYX_TOOLS=OFF \
      -DGLYX_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The threaded parts again under the thread sanitizer: the search thread, the worker pool, the
# ordered work behind counting and PNG sets, the icon counts, prefix discovery and the library
# build. Only their test programs are built.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGLYX_SANITIZE_THREAD=ON -DGLYX_GUI=OFF \
      -DGLYX_TOOLS=OFF -DGLYX_BENCH=OFF >/dev/null
cmake --build build-tsan -j "$jobs" --target platform_tests icons_tests desktop_tests resources_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j "$jobs" \
  -R '^(SearchThread|WorkerPool|FindFile|OrderedWork|OrderedIconCounter|CountIcons|PngSet|WinePrefix|IconLibrary)'

# The fuzz targets (clang, libFuzzer, address and undefined sanitizers): only they are built, and
# each replays its seeds once, so that a reader change that crashes on a known input fails here.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DGLYX_FUZZ=ON \
      -DGLYX_GUI=OFF -DGLYX_TESTS=OFF -DGLYX_TOOLS=OFF -DGLYX_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_targets
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-fuzz --output-on-failure -j "$jobs"

# The Debian package, built in a temporary folder from the normal build and listed.
tests/packaging/check_deb.sh build
