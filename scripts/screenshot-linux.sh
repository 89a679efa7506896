#!/usr/bin/env bash
# Takes docs/screenshot-linux.png: the Linux window at 96 DPI on a virtual
# X screen, framed by a small window manager.
#   bash scripts/screenshot-linux.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshot-linux.png}
build=${QM_BUILD_DIR:-build/linux}

if [ -z "${QM_IN_XVFB:-}" ]; then
  bash scripts/install-deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" -j2 --target quillmoss
  export QM_IN_XVFB=1 QM_BUILD_DIR=$build
  exec xvfb-run -a -s "-screen 0 640x480x24 -dpi 96" bash "$0" "$out"
fi

# From here on inside the virtual screen.
export QT_QPA_PLATFORM=xcb QT_FONT_DPI=96
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
if command -v icewm >/dev/null; then
  icewm >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi
"$build/app/quillmoss" &
pids+=($!)

id=""
for _ in $(seq 50); do
  id=$(xwininfo -root -tree 2>/dev/null | awk '/"Quillmoss"/ && !id {id = $1} END {print id}' || true)
  [ -n "$id" ] && break
  sleep 0.2
done
if [ -z "$id" ]; then
  echo "screenshot: the window did not appear" >&2
  exit 1
fi
sleep 1  # let it paint
import -frame -window "$id" "$out"
echo "wrote $out ($(identify -format '%wx%h' "$out"))"
