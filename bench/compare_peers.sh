#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# glyx beside icoutils (wrestool, icotool) on the same inputs in one run: each pair of commands
# runs ROUNDS times, the two alternating, and the median wall times and their ratio are printed
# (ratio above 1: glyx is faster). Without the peers installed, glyx alone is timed.
#
# Inputs: the modules of MODULE_DIR (*.dll, *.exe, *.icl, e.g. Wine's PE32+ DLLs under
# /usr/lib/x86_64-linux-gnu/wine/x86_64-windows) when given, else generated ones: MODULES small
# icon libraries made by glyx from make_module_samples output (two icons each), a 184-icon
# library and the samples' application module and icon file.
#
# With BUSY_DISK=1 every image as PNG is compared a second time while a background job writes
# and flushes 200 MB at a time to the disk of the outputs (mktemp's folder).
#
# Usage: bench/compare_peers.sh [BUILD_DIR] [ROUNDS] [MODULE_DIR]
#        (after building glyx and make_module_samples; MODULES=500 by default)
set -euo pipefail
build=${1:-build}
rounds=${2:-5}
module_dir=${3:-}
glyx=$(realpath "$build/src/glyx")
work=$(mktemp -d)
busy=
stop_busy_disk() {
  if [[ -n $busy ]]; then
    kill "$busy" 2>/dev/null || true
    wait "$busy" 2>/dev/null || true
    busy=
  fi
}
trap 'stop_busy_disk; rm -rf "$work"' EXIT

"$build/tools/make_module_samples" "$work/samples" >/dev/null
mkdir "$work/modules" "$work/out"
if [[ -n $module_dir ]]; then
  find "$module_dir" -maxdepth 1 -type f \( -name '*.dll' -o -name '*.exe' -o -name '*.icl' \) \
    -exec ln -s {} "$work/modules/" \;
else
  for ((i = 0; i < ${MODULES:-500}; i++)); do
    "$glyx" library create "$work/modules/lib$i.icl" "$work/samples/app32.exe:$((i % 13))" \
      "$work/samples/big.icl:$i" >/dev/null
  done
fi
modules=("$work"/modules/*)

# The module with the most icon groups, for listing and extracting one module.
sources=()
for ((i = 0; i < 184; i++)); do sources+=("$work/samples/app32.exe:$((i % 13))"); done
"$glyx" library create "$work/groups184.icl" "${sources[@]}" >/dev/null
big=$work/groups184.icl
if [[ -n $module_dir ]]; then
  big=$("$glyx" count "${modules[@]}" 2>/dev/null | sort -n | tail -1 | awk '{ print $2 }')
fi
ico=$work/samples/icons.ico
"$glyx" extract "$work/samples/app32.exe" --index 0 -o "$work" >/dev/null
appico=$work/app32_0.ico

has() { command -v "$1" >/dev/null; }

# Wall time of one run in seconds; the output folder is emptied first.
timed() {
  rm -rf "$work/out" && mkdir "$work/out"
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo "scale=6; ($end - $start) / 1000000000" | bc
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# compare NAME PEER_COMMAND -- GLYX_COMMAND
compare() {
  local name=$1 peer=() mine=()
  shift
  while [[ $1 != -- ]]; do peer+=("$1") && shift; done
  shift
  mine=("$@")
  local peer_times=() my_times=()
  for ((r = 0; r < rounds; r++)); do
    if has "${peer[0]}"; then peer_times+=("$(timed "${peer[@]}")"); fi
    my_times+=("$(timed "${mine[@]}")")
  done
  local mine_median peer_median
  mine_median=$(printf '%s\n' "${my_times[@]}" | median)
  if has "${peer[0]}"; then
    peer_median=$(printf '%s\n' "${peer_times[@]}" | median)
    printf '%-44s %9.4f s %9.4f s %7.2fx\n' "$name" "$peer_median" "$mine_median" \
      "$(echo "scale=4; $peer_median / $mine_median" | bc)"
  else
    printf '%-44s %11s %9.4f s\n' "$name" "(no ${peer[0]})" "$mine_median"
  fi
}

export_each_image() {
  local count
  count=$("$glyx" ico --json "$1" | grep -c '"width"')
  for ((k = 0; k < count; k++)); do
    "$glyx" export "$1" --image "$k" -o "$work/out/$k.png"
  done
}

# Every image of a module as PNG files the icoutils way: the groups as icon files, then each
# icon file's images as PNG files.
icoutils_png_set() {
  mkdir -p "$work/out/ico"
  wrestool -x -t14 -o "$work/out/ico" "$1" && icotool -x -o "$work/out" "$work/out/ico"/*.ico
}

echo "${#modules[@]} modules; $rounds rounds; one module with many groups: $(basename "$big")"
printf '%-44s %11s %11s %8s\n' "job" "peer" "glyx" "ratio"
compare "count: wrestool -l -t14 / glyx count" \
  wrestool -l -t14 "${modules[@]}" -- "$glyx" count "${modules[@]}"
compare "folder: wrestool -l -t14 DIR/* / glyx list" \
  wrestool -l -t14 "${modules[@]}" -- "$glyx" list "$work/modules"
compare "one module: wrestool -l -t14 / glyx icons" \
  wrestool -l -t14 "$big" -- "$glyx" icons "$big"
compare "extract all: wrestool -x -t14 / glyx extract" \
  wrestool -x -t14 -o "$work/out" "$big" -- "$glyx" extract "$big" --all -o "$work/out"
compare "extract all: same, application module" \
  wrestool -x -t14 -o "$work/out" "$work/samples/app32.exe" -- \
  "$glyx" extract "$work/samples/app32.exe" --all -o "$work/out"
compare "icon file: icotool -l / glyx ico" icotool -l "$appico" -- "$glyx" ico "$appico"
compare "images to PNG: icotool -x / glyx export (each)" \
  icotool -x -o "$work/out" "$ico" -- export_each_image "$ico"
if has wrestool && has icotool; then
  compare "every image as PNG: wrestool + icotool / glyx png" \
    icoutils_png_set "$big" -- "$glyx" png "$big" -o "$work/out"
  if [[ ${BUSY_DISK:-0} == 1 ]]; then
    (
      trap 'kill $writer 2>/dev/null; exit' TERM
      while :; do
        dd if=/dev/zero of="$work/busy" bs=1M count=200 conv=fsync 2>/dev/null &
        writer=$!
        wait $writer
      done
    ) &
    busy=$!
    compare "same, the disk busy" \
      icoutils_png_set "$big" -- "$glyx" png "$big" -o "$work/out"
    stop_busy_disk
  fi
fi
