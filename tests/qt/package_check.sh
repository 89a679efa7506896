#!/usr/bin/env bash
# The Linux package: the desktop entry and the AppStream metadata validate,
# they name each other and the icon, and the .deb holds the program, both
# files and the hicolor icons.
#   package_check.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

desktop=$build/app/linux/$id.desktop
metainfo=$build/app/linux/$id.metainfo.xml
desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
grep -qx "Icon=$id" "$desktop" || { echo "the desktop entry names another icon"; exit 1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  { echo "the metadata launches another desktop entry"; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log") || { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/list"
want=(./usr/bin/quillmoss ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml)
for s in 16 24 32 48 64 128 256; do want+=("./usr/share/icons/hicolor/${s}x${s}/apps/$id.png"); done
status=0
for f in "${want[@]}"; do
  grep -qxF "$f" "$tmp/list" || { echo "the package lacks $f"; status=1; }
done
[ "$(dpkg-deb -f "$deb" Package)" = quillmoss ] || { echo "the package is not named quillmoss"; status=1; }
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || { echo "the package does not depend on Qt Widgets"; status=1; }
[ $status = 0 ] && echo "package ok: $(basename "$deb")"
exit $status
