#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Measures the file search on a generated tree of COUNT files (default 10000):
#   1. a bare loop that opens, maps and reads the headers of every file (bench/programs/HeaderScan.cpp),
#   2. glyx list --recursive (counts the icons of every file),
#   3. the main window's search panel over the same tree, offscreen.
# Goals: glyx list within 3x of the bare loop; the window keeps at least 90 % of glyx list's
# throughput and shows its first rows within 200 ms. Each command runs three times; the best time
# counts.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-10000}
build=${BUILD:-build}
cmake --build "$build" --target make_search_tree header_scan glyx glyphary_search_bench >/dev/null
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
"$build"/tools/make_search_tree "$tree" "$count" >/dev/null

best() { # best wall time in ms of a command, three runs
  local best=
  for _ in 1 2 3; do
    local start end
    start=$(date +%s%N); "$@" >/dev/null; end=$(date +%s%N)
    local ms=$(((end - start) / 1000000))
    [[ -z "$best" || $ms -lt $best ]] && best=$ms
  done
  echo "$best"
}

scan=$(best "$build"/bench/header_scan "$tree")
# The modules alone, counted by glyx count, against the bare loop over the same files.
modules=$(mktemp -d)
trap 'rm -rf "$tree" "$modules"' EXIT
find "$tree" \( -name '*.dll' -o -name '*.icl' -o -name '*.exe' \) -type f -exec cp {} "$modules/" \;
module_scan=$(best "$build"/bench/header_scan "$modules")
counted=$(best "$build"/src/glyx count "$modules"/*)
list=$(best "$build"/src/glyx list "$tree" --recursive)
# The window's own measurement: from the click on START to the finished list (Qt's start-up and
# the window's creation are not part of the search).
gui=
first=
for _ in 1 2 3; do
  out=$(QT_QPA_PLATFORM=offscreen "$build"/bench/glyphary_search_bench "$tree" "*.*" 2>/dev/null)
  ms=$(sed -n 's/.* rows in \([0-9]*\) ms.*/\1/p' <<<"$out")
  rows=$(sed -n 's/.* first rows after \([0-9-]*\) ms/\1/p' <<<"$out")
  [[ -z "$gui" || $ms -lt $gui ]] && gui=$ms
  [[ -z "$first" || $rows -lt $first ]] && first=$rows
done
echo "files:             $count"
echo "bare header loop:  $scan ms"
echo "glyx list -r:      $list ms  ($(awk "BEGIN{printf \"%.2f\", $list/$scan}") x the bare loop, goal <= 3)"
echo "modules alone:     bare loop $module_scan ms, glyx count $counted ms ($(awk "BEGIN{printf \"%.2f\", $counted/$module_scan}") x, goal <= 3)"
echo "window search:     $gui ms  ($(awk "BEGIN{printf \"%.0f\", 100*$list/$gui}") % of glyx list's throughput, goal >= 90)"
echo "first rows shown:  $first ms after the click (goal < 200)"
