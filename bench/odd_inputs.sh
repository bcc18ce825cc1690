#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# How fast glyx refuses what is no regular file: every reading command given a named pipe or a
# folder, and a resave onto a pipe, must answer with its error well within a second (goal), never
# wait on the pipe. Prints the slowest answer of each kind in milliseconds.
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
