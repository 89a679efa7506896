#!/usr/bin/env bash
# The Linux package: the desktop entry and the AppStream metadata validate,
# they name each other and the icon; the .deb holds both programs with
# their man pages, the files and the hicolor icons, spells its version as
# everything else does, its programs pass hardening-check, and lintian
# finds nothing to say about it. The checked-in templates agree with what
# they restate: the licence, the release date, the screenshot's size.
#   package_check.sh SOURCE_DIR BUILD_DIR APP_ID TOOL
set -euo pipefail
src=$1 build=$2 id=$3 tool=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Each tool this check runs, with the package that brings it.
for need in desktop-file-validate:desktop-file-utils appstreamcli:appstream cpack:cmake \
  dpkg-deb:dpkg dpkg-parsechangelog:dpkg-dev file:file lintian:lintian hardening-check:devscripts \
  man:man-db col:bsdextrautils; do
  if ! command -v "${need%%:*}" >/dev/null; then
    echo "package_check: ${need%%:*} is missing (package ${need#*:}); as root run: bash scripts/install-deps.sh"
    exit 1
  fi
done

desktop=$build/packaging/linux/$id.desktop
metainfo=$build/packaging/linux/$id.metainfo.xml
desktop-file-validate "$desktop"
appstreamcli validate --no-net --pedantic "$metainfo"
grep -qx "Icon=$id" "$desktop" || { echo "the desktop entry names another icon"; exit 1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  { echo "the metadata launches another desktop entry"; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log") || { cat "$tmp/cpack.log"; exit 1; }
deb=$(ls "$tmp"/*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/list"
want=(./usr/bin/quillmoss ./usr/bin/quillmoss-run ./usr/share/applications/$id.desktop
  ./usr/share/metainfo/$id.metainfo.xml ./usr/share/doc/quillmoss/copyright
  ./usr/share/doc/quillmoss/changelog.gz ./usr/share/lintian/overrides/quillmoss)
for s in 16 24 32 48 64 128 256; do want+=("./usr/share/icons/hicolor/${s}x${s}/apps/$id.png"); done
# Every program has its man page.
for p in $(grep '^\./usr/bin/.' "$tmp/list"); do want+=("./usr/share/man/man1/$(basename "$p").1.gz"); done
status=0
for f in "${want[@]}"; do
  grep -qxF "$f" "$tmp/list" || { echo "the package lacks $f"; status=1; }
done
[ "$(dpkg-deb -f "$deb" Package)" = quillmoss ] || { echo "the package is not named quillmoss"; status=1; }
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || { echo "the package does not depend on Qt Widgets"; status=1; }

# One version: the package, its changelog, the AppStream release and the
# tool all say the same.
dpkg-deb -x "$deb" "$tmp/root"
version=$(dpkg-deb -f "$deb" Version)
zcat "$tmp/root/usr/share/doc/quillmoss/changelog.gz" >"$tmp/changelog"
for spelt in "changelog $(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" \
  "metadata $(grep -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)" \
  "tool $("$tool" --version | head -n1 | awk '{print $NF}')"; do
  [ "${spelt#* }" = "$version" ] || { echo "the ${spelt% *} says ${spelt#* }, the package $version"; status=1; }
done

# The copyright file's licence is LICENSE's text below its copyright line,
# and names LICENSE's holder.
sed -n '/^License: MIT$/,$p' "$tmp/root/usr/share/doc/quillmoss/copyright" | tail -n +4 |
  sed -e 's/^ \.$//' -e 's/^ //' >"$tmp/licence"
sed -n '/^Copyright (c) /,$p' "$src/LICENSE" | tail -n +3 | diff - "$tmp/licence" >"$tmp/licence.diff" ||
  { echo "the copyright file's licence is not LICENSE's:"; cat "$tmp/licence.diff"; status=1; }
holder=$(sed -n 's/^Copyright (c) //p' "$src/LICENSE")
grep -qxF "Copyright: $holder" "$tmp/root/usr/share/doc/quillmoss/copyright" ||
  { echo "the copyright file names another holder than LICENSE's $holder"; status=1; }

# The changelog's date is the release day of the metadata, as Debian writes it.
day=$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo" | cut -d'"' -f4)
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Date)" = "$(LC_ALL=C date -u -R -d "$day 12:00")" ] ||
  { echo "the changelog's date is not the release day $day"; status=1; }

# The metadata gives the screenshot's real size.
size=$(file -b "$src/docs/screenshot-linux.png" | grep -oE '[0-9]+ x [0-9]+' | tr -d ' ')
grep -q "width=\"${size%x*}\" height=\"${size#*x}\"" "$metainfo" ||
  { echo "the metadata's screenshot size is not the picture's $size"; status=1; }

# The man page of the tool names every option its help lists.
MANWIDTH=200 man -l "$tmp/root/usr/share/man/man1/quillmoss-run.1.gz" 2>/dev/null | col -b >"$tmp/man"
for opt in $("$tool" --help | grep -oE -- '--[a-z]+' | sort -u); do
  grep -qF -- "$opt" "$tmp/man" || { echo "the man page lacks $opt"; status=1; }
done

# The packaged programs carry every hardening feature that Debian's flags
# give (control-flow protection is not among them on Debian 12).
if ! hardening-check --nocfprotection "$tmp/root/usr/bin/quillmoss" "$tmp/root/usr/bin/quillmoss-run" \
  >"$tmp/hardening" 2>&1; then
  echo "hardening-check:"
  cat "$tmp/hardening"
  status=1
fi

# No lintian tag at all, informational ones included (-I: lintian counts
# only the tags it shows): hardening and strip complaints are
# informational. The one accepted spelling is overridden inside the
# package.
if ! lintian -I --fail-on error,warning,info "$deb" >"$tmp/lintian" 2>&1; then
  echo "lintian:"
  cat "$tmp/lintian"
  status=1
fi
[ $status = 0 ] && echo "package ok: $(basename "$deb")"
exit $status
