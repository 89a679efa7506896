#!/usr/bin/env bash
# Installs what is missing, builds the Linux and the Windows trees and a
# sanitizer tree of the core, and runs every test of the three. Exits
# non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

echo "== the Linux tree: build/linux"
cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build/linux -j2
echo "== the Windows tree: build/win32"
cmake -S . -B build/win32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw32.cmake"
cmake --build build/win32 -j2
echo "== the sanitizer tree: build/asan"
# The core and the tool once more under the address and undefined-behaviour
# sanitizers, without a window backend.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_FORMS_BACKEND=none -DQM_SANITIZE=ON -DQM_HARDENING=OFF
cmake --build build/asan -j2

status=0
echo "== tests"
(cd build/linux && QT_QPA_PLATFORM=offscreen ctest -j2 --output-on-failure) || status=1
(cd build/win32 && ctest --output-on-failure) || status=1
(cd build/asan && UBSAN_OPTIONS=print_stacktrace=1 ctest -j2 --output-on-failure) || status=1
exit $status
