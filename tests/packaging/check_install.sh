#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 Orvanta
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into a temporary DESTDIR and checks the tree: the programs run, the desktop
# entry and the AppStream metainfo pass their validators, the icon, the file types, the
# thumbnailer and the man page are where the desktop looks for them, and the installed
# thumbnailer entry, run as a file manager runs it, writes a thumbnail.
# Usage: check_install.sh BUILD_DIR. Exits 77 (skipped) when a validator is missing.
set -euo pipefail
build=$1
id=io.github.glyphary.Glyphary
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

expected=(
  bin/glyphary bin/glyx
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/mime/packages/glyphary.xml
  share/thumbnailers/glyphary.thumbnailer
  share/man/man1/glyx.1.gz
)
for language in cs de en; do
  expected+=("share/glyphary/translations/glyphary_$language.qm")
done
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
  [[ -f $usr/$file ]] || fail "$file is not installed"
done
[[ -x $usr/bin/glyphary ]] || fail "glyphary is not executable"

"$usr/bin/glyx" --help | grep -q thumbnail || fail "glyx --help does not run or lacks thumbnail"
gzip -t "$usr/share/man/man1/glyx.1.gz" || fail "the man page is not a gzip file"

# The desktop entry names an installed program and an installed icon.
entry=$usr/share/applications/$id.desktop
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon_name=$(sed -n 's/^Icon=//p' "$entry")
[[ -x $usr/bin/$exec_name ]] || fail "Exec=$exec_name is not installed"
[[ $icon_name == "$id" ]] || fail "Icon=$icon_name is not the application id"

# The thumbnailer entry, run with its placeholders filled in as a file manager fills them.
thumbnailer=$usr/share/thumbnailers/glyphary.thumbnailer
command=$(sed -n 's/^Exec=//p' "$thumbnailer")
[[ $(sed -n 's/^TryExec=//p' "$thumbnailer") == glyx ]] || fail "TryExec is not glyx"
command=${command//%s/64}
command=${command//%i/$(dirname "$0")/../../data/icons/glyphary.ico}
command=${command//%o/$root/thumbnail.png}
PATH="$usr/bin:$PATH" bash -c "$command" || fail "the thumbnailer command failed: $command"
[[ $(head -c 8 "$root/thumbnail.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
  fail "the thumbnailer wrote no PNG"

# The file types parse and add the icon library.
if command -v update-mime-database >/dev/null; then
  mkdir -p "$root/mime/packages"
  cp "$usr/share/mime/packages/glyphary.xml" "$root/mime/packages/"
  update-mime-database "$root/mime" >"$root/mime.log" 2>&1 ||
    fail "update-mime-database rejects glyphary.xml: $(cat "$root/mime.log")"
  grep -q '^\*\.icl:\|:\*\.icl$\|application/x-icon-library:\*\.icl' "$root/mime/globs2" ||
    fail "*.icl is not an icon library in the built database"
fi

missing=()
command -v desktop-file-validate >/dev/null || missing+=(desktop-file-validate)
command -v appstreamcli >/dev/null || missing+=(appstreamcli)
if ((${#missing[@]} > 0)); then
  ((failed == 0)) || exit 1
  echo "SKIP: ${missing[*]} missing (scripts/setup installs desktop-file-utils and appstream)"
  exit 77
fi
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $id.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli rejects $id.metainfo.xml"
exit $failed
