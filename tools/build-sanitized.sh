#!/usr/bin/env bash
# Configures and builds in build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer. With clang and its libFuzzer the fuzz targets
# are libFuzzer programs there (a short run of each is a test); with g++
# alone they replay their saved inputs. KESTRAFON_JOBS sets how many
# compilers run at once (default: one per CPU).
set -euo pipefail
cd "$(dirname "$0")/.."
generator=()
if [ ! -f build-asan/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
compilers=()
fuzz=OFF
if [ ! -f build-asan/CMakeCache.txt ] && command -v clang++ >/dev/null 2>&1 &&
   echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
   clang++ -fsanitize=fuzzer,address,undefined -x c++ - -o /dev/null 2>/dev/null; then
  compilers=(-DCMAKE_CXX_COMPILER=clang++)
  fuzz=ON
elif [ -f build-asan/CMakeCache.txt ]; then
  fuzz=$(sed -n 's/^KESTRAFON_FUZZ:BOOL=//p' build-asan/CMakeCache.txt)
fi
# -O1 with line tables: reports name file and line, and the build is quick.
cmake -S . -B build-asan "${generator[@]}" "${compilers[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DKESTRAFON_SANITIZE=ON -DKESTRAFON_FUZZ="$fuzz" \
  -DKESTRAFON_BENCH=OFF >/dev/null
cmake --build build-asan --parallel "${KESTRAFON_JOBS:-$(nproc)}"
