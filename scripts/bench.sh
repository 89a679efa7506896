#!/usr/bin/env bash
# Builds the benchmarks and runs them: bash scripts/bench.sh [RUNS]
# Builds in trees of its own (build/bench, build/bench-win32), so the
# developer's build/linux and build/win32 stay as they are. Needs about
# 6 GB free: the corpora and the 2.5 GB article's runs.
# Makes the corpora once (fixed seed) under build/bench-corpus, then times
# cat, the floor loop, quillmoss-run and a Process click in the window,
# alternating, compares piece sizes, times the Windows build under Wine
# against its own floor loop, and merges a 2.5 GB article with it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_BENCH=ON -DQM_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j2
corpus=build/bench-corpus
if [ ! -f "$corpus/.done-2" ]; then
  rm -rf "$corpus"
  build/bench/bench/make-corpus "$corpus"
  touch "$corpus/.done-2"
fi
echo "== conversion micro-benchmark"
build/bench/bench/convert-bench --benchmark_min_time=0.5
# The Windows build under Wine, against its own floor loop.
cmake -S . -B build/bench-win32 -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_BENCH=ON -DQM_BUILD_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchain-mingw32.cmake" >/dev/null
cmake --build build/bench-win32 -j2 --target quillmoss-run floor-loop
export QM_WINEPREFIX="$PWD/build/bench-win32/wineprefix-bench"
# Wine under the tests' locale, whatever this machine's is.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
WINEPREFIX="$QM_WINEPREFIX" sh scripts/wine-prefix.sh
echo "== merge runs"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} python3 bench/runs.py build/bench "$corpus" "${1:-9}" \
  --pieces 262144,1048576,4194304 --wine build/bench-win32/tools/quillmoss-run.exe \
  --wine-floor build/bench-win32/bench/floor-loop.exe
