#!/usr/bin/env bash
# "Add to view" of 5,000 icons from sample modules: time to place and paint the thumbnails, the
# working set per thumbnail, and the icons decoded while the whole view is scrolled (must be 0).
# Usage: bench/icon_view.sh [BUILD_DIR]   (default: build; needs the GUI targets built)
# Set QT_SCALE_FACTOR=2 to measure at a device pixel ratio of 2.
set -euo pipefail
build=${1:-build}
samples=$(mktemp -d)
trap 'rm -rf "$samples"' EXIT

cmake --build "$build" --target make_module_samples glyphary_icon_view_bench >/dev/null
"$build/tools/make_module_samples" "$samples" >/dev/null
cp "$samples/big.icl" "$samples/big2.icl" # 3,000 icons each: the view stops at 5,000
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$build/bench/glyphary_icon_view_bench" "$samples/app32.exe" "$samples/shell64.dll" \
  "$samples/big.icl" "$samples/big2.icl" 2> >(grep -v "propagateSizeHints\|XDG_RUNTIME_DIR" >&2)
