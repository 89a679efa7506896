#!/usr/bin/env bash
# Builds Quillmoss and starts it; both need a display, checked first.
#   bash tools/run.sh            the Linux program
#   bash tools/run.sh --windows  the Windows program, under Wine
# Installs only what the chosen build needs. Neither makes the Windows zip
# or the .deb: tools/build-and-test.sh builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--windows" ]; then
  if [ -z "${DISPLAY:-}" ]; then
    echo "quillmoss: no display found (DISPLAY is not set); start it from a desktop session." >&2
    exit 1
  fi
  bash tools/install-deps.sh windows
  cmake -S . -B build/win32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw32.cmake" >/dev/null
  cmake --build build/win32 -j2 --target quillmoss
  export QM_WINEPREFIX="$PWD/build/win32/wineprefix-run"
  WINEPREFIX="$QM_WINEPREFIX" sh cmake/wine-prefix.sh
  exec cmake/wine-run.sh build/win32/app/quillmoss.exe
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "quillmoss: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session." >&2
  exit 1
fi
bash tools/install-deps.sh linux
cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/linux -j2 --target quillmoss
exec build/linux/app/quillmoss
