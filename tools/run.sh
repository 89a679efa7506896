#!/usr/bin/env bash
# Builds Quillmoss and starts it. For now the program is the headless merge
# run: it merges a small sample folder and prints what it does.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build/linux -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/linux -j2 --target quillmoss-run

sample=build/sample
rm -rf "$sample"
mkdir -p "$sample/in" "$sample/out"
printf 'Hello\r\n\r\n   \r\nWorld' >"$sample/in/a.txt"
printf 'Line one\r\n' >"$sample/in/b.txt"
: >"$sample/in/c.txt"
build/linux/tools/quillmoss-run "$sample/in/" "$sample/out/"
echo "--- $sample/out/Master.txt:"
cat -A "$sample/out/Master.txt"
