#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# "Save to library" from the main window: build time and the longest time the window's event
# loop stood still (goal: under 100 ms). First every icon of 77 copies of a 13-icon application
# module from the file list, then all icons of a 21,000-icon library (seven times a 3,000-icon
# one) from the view, then the same 21,000 selected with Ctrl+A and saved as "Selected": that time
# stays within 10 % of "glyx library create" on the same icons, which runs last.
# Usage: bench/library_window.sh [BUILD_DIR]   (default: build; needs the GUI targets built)
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target make_module_samples glyphary_library_bench glyx >/dev/null
"$build/tools/make_module_samples" "$work" >/dev/null
"$build/src/glyx" library create "$work/big7.icl" "$work"/big.icl "$work"/big.icl "$work"/big.icl \
  "$work"/big.icl "$work"/big.icl "$work"/big.icl "$work"/big.icl >/dev/null
files=()
for i in $(seq -w 1 77); do
  cp "$work/app32.exe" "$work/copy$i.exe"
  files+=("$work/copy$i.exe")
done
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$build/bench/glyphary_library_bench" "$work/out.icl" "${files[@]}" --view "$work/big7.icl" \
  2> >(grep -v "propagateSizeHints\|XDG_RUNTIME_DIR" >&2)
start=$(date +%s.%N)
"$build/src/glyx" library create "$work/cli.icl" "$work/big7.icl" >/dev/null
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" 'BEGIN { printf "glyx library create, the same 21,000 icons: %.2f s\n", e - s }'
