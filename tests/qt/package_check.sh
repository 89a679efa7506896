#!/usr/bin/env bash
# The Linux package: the desktop entry and the AppStream metadata validate,
# they name each other and the icon; the .deb holds both programs with
# their man pages, the files and the hicolor icons, spells its version as
# everything else does, its programs pass hardening-check, and lintian
# finds nothing to say about it. The checked-in templates agree with what
# they restate: the licence, the release date, the screenshot's size.
#   package_check.sh SOURCE_DIR BUILD_DIR APP_ID TOOL
set -uo pipefail
src=$1 build=$2 id=$3 tool=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
. "$(dirname "$0")/../check.sh"

# Each tool this check runs, with the package that brings it.
for dep in desktop-file-validate:desktop-file-utils appstreamcli:appstream cpack:cmake \
  dpkg-deb:dpkg dpkg-parsechangelog:dpkg-dev file:file lintian:lintian hardening-check:devscripts \
  man:man-db col:bsdextrautils; do
  if ! command -v "${dep%%:*}" >/dev/null; then
    echo "package_check: ${dep%%:*} is missing (package ${dep#*:}); as root run: bash scripts/install-deps.sh"
    exit 1
  fi
done

desktop=$build/packaging/linux/$id.desktop
metainfo=$build/packaging/linux/$id.metainfo.xml
check "the desktop entry validates" desktop-file-validate "$desktop"
check "the metadata validates" appstreamcli validate --no-net --pedantic "$metainfo"
check "the desktop entry names the icon $id" grep -qx "Icon=$id" "$desktop"
check "the metadata launches $id.desktop" \
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"

# Without the package, nothing below can be checked.
cpack_deb() {
  (cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log") || { cat "$tmp/cpack.log"; return 1; }
  deb=$(ls "$tmp"/*.deb) && dpkg-deb -c "$deb" | awk '{print $6}' >"$tmp/list"
}
need "cpack makes the .deb" cpack_deb
echo "package: $(basename "$deb")"
want=(./usr/bin/quillmoss ./usr/bin/quillmoss-run ./usr/share/applications/$id.desktop
  ./usr/share/metainfo/$id.metainfo.xml ./usr/share/doc/quillmoss/copyright
  ./usr/share/doc/quillmoss/changelog.gz ./usr/share/lintian/overrides/quillmoss)
for s in 16 24 32 48 64 128 256; do want+=("./usr/share/icons/hicolor/${s}x${s}/apps/$id.png"); done
# Every program has its man page.
for p in $(grep '^\./usr/bin/.' "$tmp/list"); do want+=("./usr/share/man/man1/$(basename "$p").1.gz"); done
for f in "${want[@]}"; do check "the package holds $f" grep -qxF "$f" "$tmp/list"; done
check "the package is named quillmoss" test "$(dpkg-deb -f "$deb" Package)" = quillmoss
check "the package depends on Qt Widgets" grep -q 'libqt6widgets6' <(dpkg-deb -f "$deb" Depends)

# One version: the package, its changelog, the AppStream release and the
# tool all say the same.
need "the package unpacks" dpkg-deb -x "$deb" "$tmp/root"
version=$(dpkg-deb -f "$deb" Version)
zcat "$tmp/root/usr/share/doc/quillmoss/changelog.gz" >"$tmp/changelog"
for spelt in "changelog $(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" \
  "metadata $(grep -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)" \
  "tool $("$tool" --version | head -n1 | awk '{print $NF}')"; do
  check "the ${spelt% *} says ${spelt#* }, the package $version" test "${spelt#* }" = "$version"
done

# The copyright file's licence is LICENSE's text below its copyright line,
# and names LICENSE's holder.
sed -n '/^License: MIT$/,$p' "$tmp/root/usr/share/doc/quillmoss/copyright" | tail -n +4 |
  sed -e 's/^ \.$//' -e 's/^ //' >"$tmp/licence"
if sed -n '/^Copyright (c) /,$p' "$src/LICENSE" | tail -n +3 | diff - "$tmp/licence" >"$tmp/licence.diff"; then
  pass
else
  fail "the copyright file's licence is not LICENSE's:" "$(cat "$tmp/licence.diff")"
fi
holder=$(sed -n 's/^Copyright (c) //p' "$src/LICENSE")
check "the copyright file names LICENSE's holder $holder" \
  grep -qxF "Copyright: $holder" "$tmp/root/usr/share/doc/quillmoss/copyright"

# The changelog's date is the release day of the metadata, as Debian writes it.
day=$(grep -o '<release version="[^"]*" date="[^"]*"' "$metainfo" | cut -d'"' -f4)
check "the changelog's date is the release day $day" \
  test "$(dpkg-parsechangelog -l "$tmp/changelog" -S Date)" = "$(LC_ALL=C date -u -R -d "$day 12:00")"

# The metadata gives the screenshot's real size.
size=$(file -b "$src/docs/screenshot-linux.png" | grep -oE '[0-9]+ x [0-9]+' | tr -d ' ')
check "the metadata gives the screenshot's size $size" \
  grep -q "width=\"${size%x*}\" height=\"${size#*x}\"" "$metainfo"

# The man page of the tool names every option its help lists.
MANWIDTH=200 man -l "$tmp/root/usr/share/man/man1/quillmoss-run.1.gz" 2>/dev/null | col -b >"$tmp/man"
for opt in $("$tool" --help | grep -oE -- '--[a-z]+' | sort -u); do
  check "the man page names $opt" grep -qF -- "$opt" "$tmp/man"
done

# The packaged programs carry every hardening feature that Debian's flags
# give (control-flow protection is not among them on Debian 12).
if hardening-check --nocfprotection "$tmp/root/usr/bin/quillmoss" "$tmp/root/usr/bin/quillmoss-run" \
  >"$tmp/hardening" 2>&1; then
  pass
else
  fail "hardening-check:" "$(cat "$tmp/hardening")"
fi

# No lintian tag at all, informational ones included (-I: lintian counts
# only the tags it shows): hardening and strip complaints are
# informational. The one accepted spelling is overridden inside the
# package.
if lintian -I --fail-on error,warning,info "$deb" >"$tmp/lintian" 2>&1; then
  pass
else
  fail "lintian:" "$(cat "$tmp/lintian")"
fi
summary
