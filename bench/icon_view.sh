#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The icon view at 65,535 icons: selecting the module until the first screen is painted, the
# filter, Page Down, Ctrl+A and End, scrolling 20,000 icons, and the window's peak memory. The
# benchmark builds its own modules.
# Goals: first screen <= 150 ms, every row <= 1 s, a keystroke of the filter and Ctrl+A <= 50 ms,
# Page Down and End <= 20 ms, no stall over 50 ms while scrolling, peak memory <= 150 MB.
# Usage: bench/icon_view.sh [BUILD_DIR]   (default: build; needs the GUI targets built)
# Set QT_SCALE_FACTOR=2 to measure at a device pixel ratio of 2.
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build "$build" --target glyphary_icon_view_bench >/dev/null
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$build/bench/glyphary_icon_view_bench" --write "$work"
"$build/bench/glyphary_icon_view_bench" "$work" 2> >(grep -v "propagateSizeHints\|XDG_RUNTIME_DIR" >&2)
