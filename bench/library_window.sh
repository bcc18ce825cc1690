#!/usr/bin/env bash
# "Save to library" of 1,000 icons from the main window: build time and the longest time the
# window's event loop stood still (goal: under 100 ms). First every icon of 77 copies of a
# 13-icon application module from the file list, then 1,000 thumbnails of a 3,000-icon library
# from the view.
# Usage: bench/library_window.sh [BUILD_DIR]   (default: build; needs the GUI targets built)
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target make_module_samples glyphary_library_bench >/dev/null
"$build/tools/make_module_samples" "$work" >/dev/null
files=()
for i in $(seq -w 1 77); do
  cp "$work/app32.exe" "$work/copy$i.exe"
  files+=("$work/copy$i.exe")
done
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$build/bench/glyphary_library_bench" "$work/out.icl" "${files[@]}" --view "$work/big.icl" 1000 \
  2> >(grep -v "propagateSizeHints\|XDG_RUNTIME_DIR" >&2)
