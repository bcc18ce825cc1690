#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package of a build folder in a temporary folder and checks it: the files
# the installed tree must hold are listed by dpkg-deb -c, and the dependencies found by
# dpkg-shlibdeps name the libraries the programs link.
# Usage: check_deb.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
id=io.github.glyphary.Glyphary
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$out" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >cpack.log) || {
  cat "$out/cpack.log" >&2
  exit 1
}
debs=("$out"/glyphary_*.deb)
[[ -f ${debs[0]} ]] || { echo "FAIL: cpack made no glyphary_*.deb" >&2; exit 1; }
deb=${debs[0]}
listing=$(dpkg-deb -c "$deb")

failed=0
expected=(
  ./usr/bin/glyphary ./usr/bin/glyx
  ./usr/share/applications/$id.desktop
  ./usr/share/metainfo/$id.metainfo.xml
  ./usr/share/icons/hicolor/scalable/apps/$id.svg
  ./usr/share/mime/packages/glyphary.xml
  ./usr/share/thumbnailers/glyphary.thumbnailer
  ./usr/share/man/man1/glyx.1.gz
  ./usr/share/doc/glyphary/copyright
)
for size in 16 24 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
  grep -q " $file\$" <<<"$listing" || { echo "FAIL: $file is not in the package" >&2; failed=1; }
done

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ $recommends == *qt6-wayland* ]] || { echo "FAIL: Recommends lacks qt6-wayland" >&2; failed=1; }
for library in libqt6widgets6 libspng0 libcurl4 libssl3; do
  [[ $depends == *"$library"* ]] || { echo "FAIL: Depends lacks $library: $depends" >&2; failed=1; }
done
((failed == 0)) && echo "$(basename "$deb"): $(grep -c . <<<"$listing") entries; Depends: $depends"
exit $failed
