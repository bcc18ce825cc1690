#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# How fast glyx refuses what is no regular file: every reading command given a named pipe or a
# folder, and a resave onto a pipe, must answer with its error well within a second (goal), never
# wait on the pipe. Prints the slowest answer of each kind in milliseconds.
# Then the inputs of make_odd_inputs.py, with peak memory, time and output of each command.
# Usage: bench/odd_inputs.sh [BUILD_DIR]   (after building glyx)
set -euo pipefail
glyx=$(realpath "${1:-build}/src/glyx")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkfifo pipe.ico
mkdir folder.ico
printf '\0\0\1\0\0\0' >empty.ico

# The slowest of the commands read from stdin, in milliseconds; a command that takes 5 s is ended.
slowest() {
  local worst=0 args start took
  while read -r args; do
    start=$(date +%s%N)
    # shellcheck disable=SC2086 # the arguments are split on purpose
    timeout 5 "$glyx" $args >/dev/null 2>&1 || true
    took=$((($(date +%s%N) - start) / 1000000))
    ((took > worst)) && worst=$took
  done
  echo "$worst"
}

for input in pipe.ico folder.ico; do
  ms=$(slowest <<LIST
ico $input
ico $input --resave out.ico
render $input -o out.png
pe $input
pe $input --resave out.dll
count $input
icons $input
extract $input --all
library list $input
library remove $input 0
library add out.icl $input
LIST
)
  echo "reading $input: slowest answer $ms ms (goal: under 1000 ms)"
done
ms=$(slowest <<<"ico empty.ico --resave pipe.ico")
echo "resave onto pipe.ico: $ms ms (goal: under 1000 ms)"

# Inputs whose memory, time or output could grow far beyond their own size (make_odd_inputs.py):
# each command's peak memory (goal: under 512 MB on any input of up to 64 MB), time and output.
bench=$(dirname "$(realpath "$0")")
python3 "$bench/make_odd_inputs.py" big
while read -r args; do
  # shellcheck disable=SC2086 # the arguments are split on purpose
  /usr/bin/time -f "%M %e" -o measured timeout 300 "$glyx" $args </dev/null >output 2>errors || true
  read -r kilobytes seconds < <(tail -n 1 measured)
  printf '%-40s %5d MB peak  %6.2f s  %8d KB out  %s\n' "$args" $((kilobytes / 1024)) "$seconds" \
    $(($(stat -c %s output) / 1024)) "$(head -c 60 errors)"
done <<LIST
ico big/wide.ani
ico big/wide.ani --json
icons big/wide.ani --json
pe big/many.dll
pe big/many.dll --json
pe big/toomany.dll
count big/toomany.dll
icons big/widegroup.dll
icons big/widegroup.dll --json
icons big/shared.dll
icons big/shared.dll --json
png big/shared.dll --size 32 -o big/png
extract big/shared.dll --all -o big/ico
LIST
