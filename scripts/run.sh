#!/usr/bin/env bash
# Builds Quillmoss and starts it; both need a display, checked first.
#   bash scripts/run.sh            the Linux program
#   bash scripts/run.sh --windows  the Windows program, under Wine
# Installs only what the chosen build needs. Neither makes the Windows zip
# or the .deb: scripts/build-and-test.sh builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."
case "$*" in
  "" | --windows) ;;
  *)
    echo "usage: bash scripts/run.sh [--windows]" >&2
    exit 64
    ;;
esac

# Stops unless the X display that DISPLAY names takes a connection: its
# socket for a local display, its TCP port for another host. Nothing is
# installed or built before. The program checks once more as it starts.
need_x_display() {
  local d=${DISPLAY:-} host num
  if [ -z "$d" ]; then
    echo "quillmoss: no display: DISPLAY is not set; start it from a desktop session." >&2
    exit 1
  fi
  host=${d%:*} num=${d##*:}
  num=${num%%.*}
  if [[ $num =~ ^[0-9]+$ ]]; then
    if [ -z "$host" ] || [ "$host" = unix ]; then
      [ -S "/tmp/.X11-unix/X$num" ] && return 0
    elif timeout 3 bash -c 'exec 3<>"/dev/tcp/$1/$2"' _ "$host" $((6000 + num)) 2>/dev/null; then
      return 0
    fi
  fi
  echo "quillmoss: cannot open display '$d'; start it from a desktop session." >&2
  exit 1
}

if [ "${1:-}" = "--windows" ]; then
  need_x_display
  bash scripts/install-deps.sh windows
  cmake -S . -B build/win32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw32.cmake" >/dev/null
  cmake --build build/win32 -j2 --target quillmoss
  export QM_WINEPREFIX="$PWD/build/win32/wineprefix-run"
  WINEPREFIX="$QM_WINEPREFIX" sh scripts/wine-prefix.sh
  exec scripts/wine-run.sh build/win32/app/quillmoss.exe
fi

# A Wayland display, or a platform chosen for Qt, is Qt's to judge.
if [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  need_x_display
fi
bash scripts/install-deps.sh linux
cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/linux -j2 --target quillmoss
exec build/linux/app/quillmoss
