#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Starts the window under a headless Wayland compositor (weston): it lists a module given on the
# command line, shows its thumbnails, draws itself and closes cleanly, at scale factors 1, 1.25
# and 2. Exits 77 (skipped) where weston or Qt's Wayland plugin is missing.
# Usage: check_wayland.sh BUILD_DIR
set -euo pipefail
build=$1
command -v weston >/dev/null || { echo "weston is not installed"; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
  { echo "Qt's Wayland plugin is not installed"; exit 77; }

work=$(mktemp -d)
runtime=$work/runtime
mkdir -m 700 "$runtime"
weston_pid=
cleanup() {
  [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  [[ -n $keep ]] && cp "$work"/window-*.png "$keep"/ 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
keep=${GLYX_KEEP_PICTURES:-}

export XDG_RUNTIME_DIR=$runtime
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=glyx-test --idle-time=0 \
  --width=1280 --height=800 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 50); do
  [[ -S $runtime/glyx-test ]] && break
  sleep 0.1
done
[[ -S $runtime/glyx-test ]] || { cat "$work/weston.log"; echo "FAIL: weston did not start"; exit 1; }

"$build/tools/make_module_samples" "$work" >/dev/null
failed=0
for scale in 1 1.25 2; do
  picture=$work/window-$scale.png
  if ! env -u DISPLAY WAYLAND_DISPLAY=glyx-test QT_QPA_PLATFORM=wayland QT_SCALE_FACTOR=$scale \
      XDG_CONFIG_HOME="$work/config" timeout 60 \
      "$build/tools/glyphary_screenshot" "$picture" --select 0 "$work/shell64.dll" \
      >"$work/run.log" 2>&1; then
    cat "$work/run.log"
    echo "FAIL: the window did not run to its end at scale $scale"
    failed=1
    continue
  fi
  # A window drawn with its thumbnails compresses to far more than a blank one.
  bytes=$(stat -c %s "$picture" 2>/dev/null || echo 0)
  if ((bytes < 20000)); then
    echo "FAIL: at scale $scale the window drew no picture ($bytes bytes)"
    failed=1
  fi
done
exit $failed
