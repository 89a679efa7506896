#!/usr/bin/env bash
# Builds Quillmoss and starts it.
#   bash tools/run.sh            the Linux program (needs a display)
#   bash tools/run.sh --windows  the Windows program, under Wine
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

if [ "${1:-}" = "--windows" ]; then
  cmake -S . -B build/win32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw32.cmake" >/dev/null
  cmake --build build/win32 -j2 --target quillmoss
  if [ -z "${DISPLAY:-}" ]; then
    echo "quillmoss: no display found (DISPLAY is not set); start it from a desktop session." >&2
    exit 1
  fi
  export QM_WINEPREFIX="$PWD/build/win32/wineprefix-run"
  WINEPREFIX="$QM_WINEPREFIX" sh cmake/wine-prefix.sh
  exec cmake/wine-run.sh build/win32/app/quillmoss.exe
fi

cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/linux -j2 --target quillmoss
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "quillmoss: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session." >&2
  exit 1
fi
exec build/linux/app/quillmoss
