#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Measures glyx count over a folder of modules against
#   - the bare loop that opens, maps and reads the headers of every file (bench/programs/HeaderScan.cpp),
#   - icoutils' wrestool -l -t14 on the same files, when it is installed.
# The commands run alternately, RUNS times each (default 11); the median wall time counts.
# Modules: a folder given as DIR (real modules, e.g. Wine's DLLs), else COUNT (default 600)
# generated ones: a third with 3 icon groups, a third with 40, a third without icons.
# Goals: glyx count <= 1.5x the bare loop and >= 8x faster than wrestool.
# Usage: bench/count_modules.sh [DIR | COUNT]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
runs=${RUNS:-11}
cmake --build "$build" --target make_search_tree header_scan glyx >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -d "${1:-}" ]]; then
  modules=$1
else
  # The search tree's modules: every tenth file a .dll with 3 groups, .icl with 40, .exe with none.
  "$build"/tools/make_search_tree "$work/tree" $((${1:-600} * 10 / 3)) >/dev/null
  modules=$work/modules
  mkdir "$modules"
  find "$work/tree" \( -name '*.dll' -o -name '*.icl' -o -name '*.exe' \) -type f \
    -exec mv -t "$modules" {} +
fi
mapfile -t files < <(find "$modules" -maxdepth 1 -type f | sort)

ms() { # wall time of a command in ms, output dropped
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A times
commands=(scan glyx start)
command -v wrestool >/dev/null && commands+=(wrestool)
for ((i = 0; i < runs; i++)); do
  for c in "${commands[@]}"; do
    case $c in
    scan) t=$(ms "$build"/bench/header_scan "$modules") ;;
    glyx) t=$(ms "$build"/src/glyx count "${files[@]}") ;;
    start) t=$(ms "$build"/src/glyx count "${files[0]}") ;; # what starting glyx costs
    wrestool) t=$(ms wrestool -l -t14 "${files[@]}") ;;
    esac
    times[$c]+="$t "
  done
done
declare -A med
for c in "${commands[@]}"; do
  med[$c]=$(tr ' ' '\n' <<<"${times[$c]}" | grep . | median)
done

echo "modules:          ${#files[@]} in $modules"
echo "bare header loop: ${med[scan]} ms (median of $runs)"
echo "glyx count:       ${med[glyx]} ms  ($(awk "BEGIN{printf \"%.2f\", ${med[glyx]}/(${med[scan]}>0?${med[scan]}:1)}") x the bare loop, goal <= 1.5)"
echo "glyx count of one file: ${med[start]} ms (the process start, in the figure above)"
if [[ -n "${med[wrestool]:-}" ]]; then
  echo "wrestool -l -t14: ${med[wrestool]} ms  ($(awk "BEGIN{printf \"%.1f\", ${med[wrestool]}/(${med[glyx]}>0?${med[glyx]}:1)}") x slower than glyx count, goal >= 8)"
else
  echo "wrestool:         not installed (apt-get install icoutils)"
fi
