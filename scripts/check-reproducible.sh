#!/usr/bin/env bash
# Checks that the last commit builds to the same bytes twice: it clones the
# commit into two folders, builds the Windows packages (quillmoss.exe,
# quillmoss-run.exe, the zip and the installer) and the .deb in each, the
# second build in another folder depth, time zone and umask, and as the
# user nobody when run as root, and compares every artefact byte for byte.
# Each build compiles everything (no ccache), so this takes a while: three
# to six minutes on two cores. Exits non-zero when anything differs.
#   bash scripts/check-reproducible.sh [windows|linux]   (default: both)
set -euo pipefail
cd "$(dirname "$0")/.."
what=${1:-all}
case "$what" in
  windows | linux | all) ;;
  *)
    echo "usage: check-reproducible.sh [windows|linux]" >&2
    exit 64
    ;;
esac
bash scripts/install-deps.sh
# A cache would hand the second build the first one's objects.
unset CMAKE_CXX_COMPILER_LAUNCHER
export CCACHE_DISABLE=1

commit=$(git rev-parse HEAD)
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "note: uncommitted changes are not part of the check; it builds $commit"
work=$(mktemp -d /tmp/quillmoss-reproducible.XXXXXX)
# Kept when something differs, for a closer look.
trap '[ "${status:-1}" = 0 ] && rm -rf "$work"' EXIT
chmod 755 "$work"

# build DIR: clones the commit into DIR and builds the chosen artefacts.
build() {
  local dir=$1
  git clone -q --no-checkout . "$dir"
  git -C "$dir" checkout -q "$commit"
  local as=()
  if [ "$dir" != "$work/first/quillmoss" ] && [ "$(id -u)" = 0 ]; then
    chown -R nobody: "$work/second"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work/second")
  fi
  (
    cd "$dir"
    if [ "$what" != linux ]; then
      "${as[@]}" cmake -S . -B build/win32 -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw32.cmake" >/dev/null
      "${as[@]}" cmake --build build/win32 -j2 >/dev/null
    fi
    if [ "$what" != windows ]; then
      "${as[@]}" cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF >/dev/null
      "${as[@]}" cmake --build build/linux -j2 >/dev/null
      (cd build/linux && "${as[@]}" cpack -G DEB >/dev/null)
    fi
  )
}

echo "== first build: $work/first"
(umask 022 && TZ=UTC build "$work/first/quillmoss")
echo "== second build: $work/second, as $([ "$(id -u)" = 0 ] && echo nobody || id -un)"
mkdir -p "$work/second/a/deeper/folder"
(umask 027 && TZ=Pacific/Kiritimati build "$work/second/a/deeper/folder/quillmoss")

artefacts=()
[ "$what" != linux ] && artefacts+=(build/win32/app/quillmoss.exe build/win32/tools/quillmoss-run.exe
  "build/win32/quillmoss-*-win32.zip" "build/win32/quillmoss-*-win32.msi")
[ "$what" != windows ] && artefacts+=("build/linux/quillmoss_*.deb")
status=0
cd "$work/first/quillmoss"
for pattern in "${artefacts[@]}"; do
  for f in $pattern; do
    if cmp -s "$f" "$work/second/a/deeper/folder/quillmoss/$f"; then
      echo "same:    $(sha256sum "$f" | cut -c1-16)  $f"
    else
      echo "DIFFERS: $f"
      status=1
    fi
  done
done
if [ $status = 0 ]; then
  echo "reproducible: every artefact of $commit is the same in both builds"
else
  echo "both builds are kept in $work"
fi
exit $status
