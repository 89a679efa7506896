#!/usr/bin/env bash
# Installs what is missing on a fresh Debian 12 machine.
#   bash scripts/install-deps.sh          both builds, all tests, screenshots
#                                       and benchmarks
#   bash scripts/install-deps.sh linux    the Linux build, to build and run it
#   bash scripts/install-deps.sh windows  the Windows build, to build it and
#                                       run it under Wine
# Only the Windows build adds the i386 architecture (for wine32).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

COMMON=(build-essential cmake ninja-build pkg-config googletest libgtest-dev libgmock-dev)
# file: CPack's .deb generator asks it about every file it packs.
LINUX=(qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev fonts-dejavu-core fonts-dejavu-extra file)
# wixl and msitools build and read the installer; python3 packs it and the zip.
WINDOWS=(g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386 fonts-wine wixl msitools python3)
# The tests of both trees, the package check, screenshots and benchmarks.
EXTRA=(
  git zip python3 file util-linux libbenchmark-dev strace procps
  desktop-file-utils appstream dpkg-dev lintian devscripts man-db bsdextrautils
  xvfb xauth x11-apps x11-utils icewm imagemagick
)

case "${1:-all}" in
  linux) PKGS=("${COMMON[@]}" "${LINUX[@]}") ;;
  windows) PKGS=("${COMMON[@]}" "${WINDOWS[@]}") ;;
  all) PKGS=("${COMMON[@]}" "${LINUX[@]}" "${WINDOWS[@]}" "${EXTRA[@]}") ;;
  *)
    echo "usage: install-deps.sh [linux|windows|all]" >&2
    exit 64
    ;;
esac

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi
# Root installs directly; anyone else through sudo, where there is one (a
# Debian installed with a root password has none).
SUDO=()
if [ "$(id -u)" != 0 ]; then
  if ! command -v sudo >/dev/null; then
    # A build as root would leave a tree its user cannot write: only the
    # install runs as root.
    echo "quillmoss: missing packages: ${missing[*]}; there is no sudo: as root run 'bash scripts/install-deps.sh ${1:-all}', then run this command again as yourself" >&2
    exit 1
  fi
  SUDO=(sudo)
fi
echo "installing ${#missing[@]} packages: ${missing[*]}"
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "adding the i386 architecture for wine32"
  "${SUDO[@]}" dpkg --add-architecture i386
fi
echo "updating the package lists"
"${SUDO[@]}" apt-get update -qq
echo "downloading and installing (a few minutes on a fresh machine)"
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "installed"
