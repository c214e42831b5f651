#!/usr/bin/env bash
# Configures and builds in build/ (Ninja when present).
#   tools/build.sh           everything: the program, the tests, the benchmarks
#   tools/build.sh program   the program alone; a build/ made this way leaves
#                            the tests out (they need gtest), one made before
#                            keeps its settings
# KESTRAFON_JOBS sets how many compilers run at once (default: one per CPU).
set -euo pipefail
cd "$(dirname "$0")/.."
what="${1:-all}"
jobs="${KESTRAFON_JOBS:-$(nproc)}"
generator=()
if [ ! -f build/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
case "$what" in
  program)
    options=()
    if [ ! -f build/CMakeCache.txt ]; then options=(-DKESTRAFON_TESTS=OFF -DKESTRAFON_BENCH=OFF); fi
    cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
    cmake --build build --parallel "$jobs" --target kestrafon
    ;;
  all)
    cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRAFON_TESTS=ON \
      -DKESTRAFON_BENCH=ON >/dev/null
    cmake --build build --parallel "$jobs"
    ;;
  *) echo "usage: tools/build.sh [program]" >&2; exit 2 ;;
esac
