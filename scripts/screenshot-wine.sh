#!/usr/bin/env bash
# Takes a screenshot of the Windows program under Wine on a virtual X
# display and writes it to docs/screenshot-wine.png.
#   bash scripts/screenshot-wine.sh [output.png]
# Builds build/win32 (or $QM_BUILD_DIR) first and uses a private Wine
# prefix in it, so no other prefix is touched.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screenshot-wine.png}"
build="${QM_BUILD_DIR:-build/win32}"

# MinGW and Wine, and xvfb-run, xwininfo and import for the picture.
bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw32.cmake" >/dev/null
cmake --build "$build" -j2 --target quillmoss
build="$(cd "$build" && pwd)"

export WINEPREFIX="$build/wineprefix-shot"
# The tests' UTF-8 locale, whatever this machine's is (see scripts/wine-run.sh).
export LC_ALL=C.UTF-8 LANG=C.UTF-8
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
exe="$build/app/quillmoss.exe"
mkdir -p "$(dirname "$out")"
out="$(cd "$(dirname "$out")" && pwd)/$(basename "$out")"

xvfb-run -a -s "-screen 0 640x480x24 -dpi 96" bash -s "$exe" "$out" <<'EOF'
set -euo pipefail
exe=$1 out=$2
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
# Wine draws the frame itself, as Windows would; there is no window manager.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
# Wine's own fonts (Tahoma, and Marlett for the caption buttons), where
# this Wine does not find them by itself.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
for f in /usr/share/wine/fonts/*.ttf; do
  [ -f "$f" ] && cp -n "$f" "$fonts/"
done
wineserver -w

wine "$exe" >/dev/null 2>&1 &
geometry=""
for _ in $(seq 1 60); do
  if info=$(xwininfo -root -tree 2>/dev/null | grep '"Quillmoss"' | head -n 1) && [ -n "$info" ]; then
    geometry=$(echo "$info" | grep -oE '[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+' | tail -n 1)
    break
  fi
  sleep 0.5
done
if [ -z "$geometry" ]; then
  echo "screenshot: the window did not appear" >&2
  wineserver -k
  exit 1
fi
sleep 2  # let it paint
import -window root -crop "$geometry" +repage "$out"
wineserver -k
echo "wrote $out ($geometry)"
EOF
